/*
 * Builds the options dialog from design positions in twips, fills it from the current settings and
 * writes each change to the settings as soon as the user makes it. The constructor creates five
 * tabs whose controls carry string ids; Load then passes the dialog to LocaliseForm, names the
 * uncaptioned controls, fills every tab from Settings() and only at the end marks the dialog open.
 * Filling from code fires stateChanged and valueChanged, so each handler that writes a setting or
 * plays a sound first returns when the dialog is not open. OK only closes the dialog, and Unloaded
 * clears the open flag again so late signals are ignored.
 */
#include "ui/optionsdialog.h"

#include "model/cardmodel.h"
#include "model/programpaths.h"
#include "model/stringtable.h"
#include "platform/desktopstate.h"
#include "platform/screens.h"
#include "platform/soundeffects.h"
#include "platform/topmost.h"
#include "ui/background.h"
#include "ui/localise.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>
#include <cmath>

namespace {

// Design sizes, twips.
constexpr int ClientWidth = 6390, ClientHeight = 5430;
// The tab control's place in the client area. It is also the size of each TabPage sheet, so tab
// controls use the same corner as the design.
constexpr int TabsLeft = 120, TabsTop = 120, TabsWidth = 6135, TabsHeight = 4695;
// Range of the texture bar, the same numbers TextureImage accepts.
constexpr int TextureFirst = 101, TextureLast = 150;
// Range of the tile size bar. Its value is the tile height in pixels, and SizeTilePreview derives
// the width from it.
constexpr int ScaleFirst = 50, ScaleLast = 400;

// A user's click only checks and clears a box; the greyed state comes from the
// settings alone.
class SwitchBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    // From PartiallyChecked a click leads to Checked, just as from Unchecked, so a click can never
    // set the greyed state.
    void nextCheckState() override { setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked); }
};

// The controls of a tab stand, as in the design, relative to the tab
// control's corner, while Qt puts the page inside the tab control's frame below
// the tabs: the page holds them on a sheet moved back by that offset.
class TabPage : public QWidget {
public:
    explicit TabPage(QTabWidget *tabs)
        : m_tabs(tabs)
        , m_sheet(new QWidget(this))
    {
        // The sheet covers the whole tab control, so a control placed anywhere inside the design's
        // tab area fits on it.
        m_sheet->resize(PixelsFromTwipsX(TabsWidth), PixelsFromTwipsY(TabsHeight));
    }
    QWidget *sheet() const { return m_sheet; }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        align();
    }
    void showEvent(QShowEvent *event) override
    {
        QWidget::showEvent(event);
        align();
    }

private:
    void align()
    {
        // mapTo needs m_tabs to be an ancestor. Before the page is added to the tabs, the move
        // waits for the next resize or show. For example, a page at (4, 25) inside the tabs moves
        // the sheet to (-4, -25), and a control designed at (240, 900) then sits 240, 900 from the
        // tab control's corner.
        if (m_tabs->isAncestorOf(this))
            m_sheet->move(-mapTo(m_tabs, QPoint(0, 0)));
    }
    QTabWidget *m_tabs;
    QWidget *m_sheet;
};

// Maps 0, 1 and 2 to unchecked, checked and greyed. For example, -1 shows as unchecked and 7 as
// greyed.
Qt::CheckState StateOfValue(int value)
{
    // A stored value outside 0..2 shows as the nearest one; the setting itself
    // is written only when the user changes the box.
    switch (std::clamp(value, 0, 2)) {
    case 0:
        return Qt::Unchecked;
    case 1:
        return Qt::Checked;
    default:
        return Qt::PartiallyChecked;
    }
}

// The inverse of StateOfValue, so writing back a box that was filled from a setting gives 0, 1 or
// 2 again.
int ValueOf(const QCheckBox *box)
{
    switch (box->checkState()) {
    case Qt::Unchecked:
        return 0;
    case Qt::Checked:
        return 1;
    default:
        return 2;
    }
}

// A control of the design: its name, its string id (0: none) and its place in twips.
template <typename Control>
Control *MakeControl(QWidget *parent, const QString &name, int tag, int left, int top, int width, int height)
{
    auto *control = new Control(parent);
    control->setObjectName(name);
    // A tag of 0 or below sets no property, so that control keeps the text it is given in code.
    if (tag > 0)
        control->setProperty("tag", QString::number(tag));
    SecondaryWindow::placeTwips(control, left, top, width, height);
    return control;
}

// Every check box made here is a SwitchBox, so a user's click never greys any box in the dialog.
constexpr auto MakeCheckBox = MakeControl<SwitchBox>;
constexpr auto MakeOption = MakeControl<QRadioButton>;
constexpr auto MakeLabel = MakeControl<QLabel>;
constexpr auto MakeFrame = MakeControl<QGroupBox>;

QPushButton *MakeButton(QWidget *parent, const QString &name, int tag, int left, int top, int width, int height)
{
    QPushButton *button = MakeControl<QPushButton>(parent, name, tag, left, top, width, height);
    // Without auto-default, a focused button does not take Return, and Return stays with the OK
    // button.
    button->setAutoDefault(false);
    return button;
}

QLabel *MakeSwatch(QWidget *parent, const QString &name, int left, int top)
{
    // All swatches have the same fixed size. The filled background is what shows the palette
    // colour set by PaintSwatch.
    QLabel *swatch = MakeLabel(parent, name, 0, left, top, 855, 735);
    swatch->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    swatch->setAutoFillBackground(true);
    return swatch;
}

// Every bar shares the same left edge and width; only the top and the range differ.
QScrollBar *MakeScrollBar(QWidget *parent, const QString &name, int top, int first, int last, int initial)
{
    auto *bar = new QScrollBar(Qt::Horizontal, parent);
    bar->setObjectName(name);
    bar->setRange(first, last);
    bar->setSingleStep(1);
    bar->setPageStep(5);
    bar->setValue(initial);
    SecondaryWindow::placeTwips(bar, 1860, top, 2655, 255);
    return bar;
}

void PaintSwatch(QLabel *swatch, int packed)
{
    QPalette palette = swatch->palette();
    palette.setColor(QPalette::Window, QColor(PackedToRgb(packed)));
    swatch->setPalette(palette);
}

QPixmap TexturePreview(int number)
{
    return QPixmap::fromImage(TextureImage(number));
}

QString Plain(const QString &caption)
{
    QString text = caption;
    // Removes every ampersand, so a mnemonic caption such as "&Name" reads as "Name".
    return text.remove(QLatin1Char('&'));
}

} // namespace

// Replaceable through the static member. The dialog calls it with the current colour, and an
// invalid colour (returned on cancel) leaves the setting unchanged.
OptionsDialog::ColourPicker OptionsDialog::colourPicker = [](QWidget *parent, const QColor &current) {
    return QColorDialog::getColor(current, parent);
};

// Opens at the file name inside the folder, shows only .wav files, and returns an empty string on
// cancel, which pickSoundClicked ignores.
OptionsDialog::FilePicker OptionsDialog::filePicker = [](QWidget *parent, const QString &folder,
                                                         const QString &fileName) {
    return QFileDialog::getOpenFileName(parent, QString(), QDir(folder).filePath(fileName),
                                        QStringLiteral("Wav (*.wav)"));
};

OptionsDialog::OptionsDialog(QWidget *owner)
    : SecondaryWindow(owner)
{
    setObjectName(QStringLiteral("OptionsDialog"));
    setProperty("tag", QStringLiteral("204"));
    setClientSizeTwips(ClientWidth, ClientHeight);

    tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("tabs"));
    placeTwips(tabs, TabsLeft, TabsTop, TabsWidth, TabsHeight);
    // The tab caption starts empty and the string id is kept as tab data. Each Build function
    // receives the page's sheet, not the page.
    const auto addTab = [this](int captionId) {
        auto *page = new TabPage(tabs);
        const int index = tabs->addTab(page, QString());
        tabs->tabBar()->setTabData(index, QString::number(captionId));
        return page->sheet();
    };
    // The tabs take their indexes in this order, and Load selects index 0, the behaviour tab.
    BuildBehaviorTab(addTab(161));
    BuildAppearanceTab(addTab(162));
    BuildSoundTab(addTab(163));
    BuildLayoutTab(addTab(199));
    BuildExtrasTab(addTab(229));

    okButton = MakeButton(this, QStringLiteral("okButton"), 116, 2520, 4920, 1095, 375);
    // Return anywhere in the dialog closes it, as Escape does: every change is in force at once.
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &OptionsDialog::okClicked);
}

void OptionsDialog::BuildBehaviorTab(QWidget *tab)
{
    struct Row {
        // Pointer to the member that receives the box, so one loop both creates and stores all
        // eight boxes.
        QCheckBox *OptionsDialog::*box;
        const char *name;
        int tag;
        void (OptionsDialog::*click)();
    };
    static constexpr Row rows[] = {
        {&OptionsDialog::splashBox, "splashBox", 119, &OptionsDialog::splashBoxChanged},
        {&OptionsDialog::tipsBox, "tipsBox", 120, &OptionsDialog::tipsBoxChanged},
        {&OptionsDialog::hideWhenMinimisedBox, "hideWhenMinimisedBox", 121,
         &OptionsDialog::hideWhenMinimisedBoxChanged},
        {&OptionsDialog::trayIconBox, "trayIconBox", 122, &OptionsDialog::trayIconBoxChanged},
        {&OptionsDialog::taskListBox, "taskListBox", 123, &OptionsDialog::taskListBoxChanged},
        {&OptionsDialog::centredBox, "centredBox", 124, &OptionsDialog::centredBoxChanged},
        {&OptionsDialog::onTopBox, "onTopBox", 185, &OptionsDialog::onTopBoxChanged},
        {&OptionsDialog::shrinkBox, "shrinkBox", 186, &OptionsDialog::shrinkBoxChanged},
    };
    // Eight rows 360 twips apart fill tops 900 to 3420, above the reset button at 4020.
    int top = 900;
    for (const Row &row : rows) {
        QCheckBox *box = MakeCheckBox(tab, QLatin1String(row.name), row.tag, 240, top, 5535, 255);
        this->*row.box = box;
        // The state change, not the click: a value set from code runs the handler too.
        connect(box, &QCheckBox::stateChanged, this, row.click);
        top += 360;
    }
    resetAllButton = MakeButton(tab, QStringLiteral("resetAllButton"), 125, 2033, 4020, 2295, 375);
    connect(resetAllButton, &QPushButton::clicked, this, &OptionsDialog::resetAllClicked);
}

void OptionsDialog::BuildAppearanceTab(QWidget *tab)
{
    for (int k = 0; k < 3; ++k) {
        // Tops 780, 1140 and 1500. Tags 126 to 128 are also the titles of the three frames below,
        // so each frame is named like its option.
        backgroundStyleOptions[k] = MakeOption(tab, QStringLiteral("backgroundStyleOptions(%1)").arg(k), 126 + k, 360,
                                               780 + 360 * k, 5295, 255);
        // The click, so that choosing the style in force paints it again.
        connect(backgroundStyleOptions[k], &QRadioButton::clicked, this, [this, k] { backgroundStyleClicked(k); });
    }

    // Only the frame of the chosen style is shown; all three share one place.
    solidFrame = MakeFrame(tab, QStringLiteral("solidFrame"), 126, 240, 1800, 5655, 2655);
    solidFrame->hide();
    // All three colour buttons share string id 129; the label beside each button tells them apart.
    solidColourButton = MakeButton(solidFrame, QStringLiteral("solidColourButton"), 129, 360, 1200, 1335, 375);
    solidColourSwatch = MakeSwatch(solidFrame, QStringLiteral("solidColourSwatch"), 1800, 1020);
    solidColourLabel = MakeLabel(solidFrame, QStringLiteral("solidColourLabel"), 130, 2760, 1260, 2655, 255);

    gradientFrame = MakeFrame(tab, QStringLiteral("gradientFrame"), 127, 240, 1800, 5655, 2655);
    gradientFrame->hide();
    startColourButton = MakeButton(gradientFrame, QStringLiteral("startColourButton"), 129, 240, 720, 1335, 375);
    startColourSwatch = MakeSwatch(gradientFrame, QStringLiteral("startColourSwatch"), 1680, 600);
    startColourLabel = MakeLabel(gradientFrame, QStringLiteral("startColourLabel"), 131, 2640, 840, 2775, 255);
    endColourButton = MakeButton(gradientFrame, QStringLiteral("endColourButton"), 129, 240, 1680, 1335, 375);
    endColourSwatch = MakeSwatch(gradientFrame, QStringLiteral("endColourSwatch"), 1680, 1560);
    endColourLabel = MakeLabel(gradientFrame, QStringLiteral("endColourLabel"), 132, 2640, 1800, 2775, 255);

    textureFrame = MakeFrame(tab, QStringLiteral("textureFrame"), 128, 240, 1800, 5655, 2655);
    textureFrame->hide();
    auto *box = new QFrame(textureFrame);
    texturePreviewBox = box;
    box->setObjectName(QStringLiteral("texturePreviewBox"));
    box->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    box->setAutoFillBackground(true);
    QPalette black = box->palette();
    black.setColor(QPalette::Window, Qt::black);
    box->setPalette(black);
    placeTwips(box, 2400, 240, 1575, 1575);
    // The preview is clipped by the inside of the box, not by its border.
    auto *inside = new QWidget(box);
    // The inside is sized once, here, from the box's contents rectangle. SizeTilePreview centres
    // the preview within that size.
    inside->setGeometry(box->contentsRect());
    texturePreview = MakeLabel(inside, QStringLiteral("texturePreview"), 0, 360, 360, 735, 735);
    // The pixmap is stretched to the label, so the label's geometry sets the shown tile size.
    texturePreview->setScaledContents(true);
    textureLabel = MakeLabel(textureFrame, QStringLiteral("textureLabel"), 133, 120, 1980, 1620, 255);
    textureLabel->setAlignment(Qt::AlignCenter);
    textureBar =
        MakeScrollBar(textureFrame, QStringLiteral("textureBar"), 1980, TextureFirst, TextureLast, TextureFirst);
    tileSizeLabel = MakeLabel(textureFrame, QStringLiteral("tileSizeLabel"), 134, 120, 2280, 1620, 255);
    tileSizeLabel->setAlignment(Qt::AlignCenter);
    tileSizeBar = MakeScrollBar(textureFrame, QStringLiteral("tileSizeBar"), 2280, ScaleFirst, ScaleLast, 100);

    // Each button passes its own swatch and setting field, so one handler serves all three
    // colours.
    connect(solidColourButton, &QPushButton::clicked, this,
            [this] { colourClicked(solidColourSwatch, &SettingValues::SolidBackColor); });
    connect(startColourButton, &QPushButton::clicked, this,
            [this] { colourClicked(startColourSwatch, &SettingValues::GradientStart); });
    connect(endColourButton, &QPushButton::clicked, this,
            [this] { colourClicked(endColourSwatch, &SettingValues::GradientEnd); });
    // valueChanged fires for drags and for arrow and page steps alike, so every position reached
    // is written.
    connect(textureBar, &QScrollBar::valueChanged, this, &OptionsDialog::textureBarChanged);
    connect(tileSizeBar, &QScrollBar::valueChanged, this, &OptionsDialog::tileSizeBarChanged);
}

void OptionsDialog::BuildSoundTab(QWidget *tab)
{
    soundSwitch = MakeCheckBox(tab, QStringLiteral("soundSwitch"), 135, 2460, 540, 1695, 255);
    connect(soundSwitch, &QCheckBox::stateChanged, this, &OptionsDialog::soundSwitchChanged);
    for (int i = 0; i < SoundSlotCount; ++i) {
        // Ten slots per column. For example, slot 13 goes in column 1, at top 900 + 360 × 3 =
        // 1980, with its button at left 3000.
        const int column = i / 10;
        const int top = 900 + 360 * (i % 10);
        soundPickButtons[i] =
            MakeButton(tab, QStringLiteral("soundPickButtons(%1)").arg(i), 0, 360 + 2640 * column, top, 375, 315);
        soundPickButtons[i]->setText(QStringLiteral("..."));
        // Slots beyond SoundEffectCount get no string id and no caption; NameUncaptionedControls
        // gives them their object name instead.
        soundBoxes[i] = MakeCheckBox(tab, QStringLiteral("soundBoxes(%1)").arg(i), i < SoundEffectCount ? 136 + i : 0,
                                     840 + 2640 * column, top, 2055, 255);
        connect(soundPickButtons[i], &QPushButton::clicked, this, [this, i] { pickSoundClicked(i); });
        connect(soundBoxes[i], &QCheckBox::stateChanged, this, [this, i] { soundBoxChanged(i); });
    }
}

void OptionsDialog::BuildLayoutTab(QWidget *tab)
{
    layoutFrame = MakeFrame(tab, QStringLiteral("layoutFrame"), 0, 315, 525, 5685, 1905);
    // Top to bottom: Vertical, Horizontal, Narrow Vertical, Narrow Horizontal.
    static constexpr int tops[4] = {210, 1050, 630, 1470};
    for (int k = 0; k < 4; ++k) {
        // Option k, which is also the CardLayout value, is placed at tops[k], so from top to
        // bottom the screen order of the indexes is 0, 2, 1, 3.
        layoutOptions[k] =
            MakeOption(layoutFrame, QStringLiteral("layoutOptions(%1)").arg(k), 200 + k, 210, tops[k], 3015, 315);
        // The click, so that choosing the layout in force docks the window again.
        connect(layoutOptions[k], &QRadioButton::clicked, this, [this, k] { layoutClicked(k); });
    }
}

void OptionsDialog::BuildExtrasTab(QWidget *tab)
{
    deckFrame = MakeFrame(tab, QStringLiteral("deckFrame"), 230, 315, 525, 5685, 1665);
    for (int k = 0; k < int(deckOptions.size()); ++k) {
        deckOptions[k] =
            MakeOption(deckFrame, QStringLiteral("deckOptions(%1)").arg(k), 231 + k, 210, 300 + 330 * k, 5295, 315);
        connect(deckOptions[k], &QRadioButton::clicked, this, [this, k] {
            if (!isOpen())
                return;
            PlaySoundEffect(SoundCheck);
            SetSetting(&SettingValues::Deck, DeckSizes[k]);
        });
    }
    const auto addSwitch = [&](QCheckBox *&box, const char *name, int tag, int top, SettingField field) {
        box = MakeCheckBox(tab, QLatin1String(name), tag, 315, top, 5535, 255);
        // box is captured after it has been assigned, so each lambda holds the pointer to its own
        // new control, not the reference.
        connect(box, &QCheckBox::stateChanged, this, [this, box, field] { SwitchClicked(box, field); });
    };
    addSwitch(cardsLeftBox, "cardsLeftBox", 224, 2370, &SettingValues::ShowCardsLeft);
    addSwitch(fourColourBox, "fourColourBox", 235, 2730, &SettingValues::FourColour);
    addSwitch(reserveEdgeBox, "reserveEdgeBox", 236, 3090, &SettingValues::ReserveEdge);
    opacityLabel = MakeLabel(tab, QStringLiteral("opacityLabel"), 237, 315, 3510, 1500, 255);
    opacitySlider = new QSlider(Qt::Horizontal, tab);
    opacitySlider->setObjectName(QStringLiteral("opacitySlider"));
    // QSlider clamps setValue into this range, so a stored Opacity outside 40 to 100 is shown at
    // the nearest end. It is written only when the slider moves while the dialog is open.
    opacitySlider->setRange(40, 100);
    opacitySlider->setSingleStep(5);
    opacitySlider->setPageStep(10);
    placeTwips(opacitySlider, 1860, 3480, 3655, 315);
    connect(opacitySlider, &QSlider::valueChanged, this, [this](int value) {
        if (isOpen())
            SetSetting(&SettingValues::Opacity, value);
    });
    // The deck stays as it was when the player keeps the cards in play.
    connect(&ProgramSettings::instance(), &ProgramSettings::changed, this, [this](const SettingDef &setting) {
        if (setting.is(&SettingValues::Deck))
            SelectDeckOption();
    });
}

void OptionsDialog::SelectDeckOption()
{
    // A Deck value missing from DeckSizes gives the index DeckSizes.size(). When both arrays are
    // the same length, the min then selects the last option.
    const auto index = std::find(DeckSizes.begin(), DeckSizes.end(), Settings().Deck) - DeckSizes.begin();
    deckOptions[std::min<int>(index, int(deckOptions.size()) - 1)]->setChecked(true);
}

void OptionsDialog::FillExtrasTab()
{
    const SettingValues &s = Settings();
    SelectDeckOption();
    cardsLeftBox->setCheckState(StateOfValue(s.ShowCardsLeft));
    fourColourBox->setCheckState(StateOfValue(s.FourColour));
    reserveEdgeBox->setCheckState(StateOfValue(s.ReserveEdge));
    // Where the window system has no such thing, the option is shown but greyed.
    reserveEdgeBox->setEnabled(CanReserveScreenEdge());
    // Fires valueChanged, which the slider's handler ignores because the dialog is not yet open.
    opacitySlider->setValue(s.Opacity);
    // Translucency needs a running compositor, so without one both the slider and its label are
    // greyed.
    const bool translucent = CompositorRunning();
    opacitySlider->setEnabled(translucent);
    opacityLabel->setEnabled(translucent);
    if (!translucent)
        opacitySlider->setToolTip(ResString(238));
}

// Controls without a caption of their own are named after the text beside them.
void OptionsDialog::NameUncaptionedControls()
{
    // Runs after LocaliseForm in Load, because it copies the texts that LocaliseForm has just put
    // into the labels and frames.
    tabs->setAccessibleName(windowTitle());
    layoutFrame->setAccessibleName(ResString(199));
    solidColourSwatch->setAccessibleName(solidColourLabel->text());
    startColourSwatch->setAccessibleName(startColourLabel->text());
    endColourSwatch->setAccessibleName(endColourLabel->text());
    texturePreviewBox->setAccessibleName(textureFrame->title());
    texturePreview->setAccessibleName(textureLabel->text());
    textureBar->setAccessibleName(textureLabel->text());
    tileSizeBar->setAccessibleName(tileSizeLabel->text());
    opacitySlider->setAccessibleName(opacityLabel->text());
    for (int i = 0; i < SoundSlotCount; ++i) {
        if (soundBoxes[i]->text().isEmpty()) {
            // A slot without a caption is named by its object name, for example "soundBoxes(12)".
            soundBoxes[i]->setAccessibleName(soundBoxes[i]->objectName());
            soundPickButtons[i]->setAccessibleName(soundPickButtons[i]->objectName());
        } else {
            // The pick button takes its box's caption, without mnemonic marks, followed by " ...".
            soundPickButtons[i]->setAccessibleName(Plain(soundBoxes[i]->text()) + QStringLiteral(" ..."));
        }
    }
}

void OptionsDialog::Load()
{
    // Only the value 1 puts the dialog on top, matching onTopBoxChanged.
    SetTopMost(this, Settings().alwaysOnTop == 1);
    LocaliseForm(this);
    NameUncaptionedControls();
    tabs->setCurrentIndex(0);
    FillBehaviorTab();
    FillAppearanceTab();
    FillSoundTab();
    // Runs after FillSoundTab and greys the slots whose stored value is 2.
    DisableUnavailableSounds();
    SelectLayoutOption();
    FillExtrasTab();
    // Set last, so none of the fills above writes a setting or plays a sound.
    setOpen(true);
}

void OptionsDialog::FillBehaviorTab()
{
    const SettingValues &s = Settings();
    splashBox->setCheckState(StateOfValue(s.SplashOnOff));
    tipsBox->setCheckState(StateOfValue(s.TipsOnOff));
    hideWhenMinimisedBox->setCheckState(StateOfValue(s.HideWhenMinimized));
    trayIconBox->setCheckState(StateOfValue(s.SystrayIconOnOff));
    taskListBox->setCheckState(StateOfValue(s.ShowInTaskList));
    centredBox->setCheckState(StateOfValue(s.keepCentred));
    onTopBox->setCheckState(StateOfValue(s.alwaysOnTop));
    shrinkBox->setCheckState(StateOfValue(s.ShrinkWindow));
    // Called after the tray icon box is filled, because it reads that box's state.
    ShowHidingNeedsTheIcon();
}

// Hidden, the strip comes back through the tray icon alone: without the icon the
// box is greyed and says why, and keeps its value for when the icon is back.
void OptionsDialog::ShowHidingNeedsTheIcon()
{
    constexpr int HidingNeedsTheIconTip = 281;
    // Only exactly 1 counts as having the icon, so a greyed tray icon box also greys the hiding
    // box.
    const bool icon = ValueOf(trayIconBox) == 1;
    hideWhenMinimisedBox->setEnabled(icon);
    hideWhenMinimisedBox->setToolTip(icon ? QString() : ResString(HidingNeedsTheIconTip));
}

void OptionsDialog::FillAppearanceTab()
{
    const SettingValues &s = Settings();
    PaintSwatch(startColourSwatch, s.GradientStart);
    PaintSwatch(endColourSwatch, s.GradientEnd);
    PaintSwatch(solidColourSwatch, s.SolidBackColor);
    // The bars keep a stored value inside their range; the preview follows the bar.
    textureBar->setValue(s.BackImage);
    texturePreview->setPixmap(TexturePreview(textureBar->value()));
    tileSizeBar->setValue(s.BackImageScale);
    // A style outside the options' range checks no option, and all three frames stay hidden.
    if (s.backgroundStyle >= 0 && s.backgroundStyle < int(backgroundStyleOptions.size())) {
        backgroundStyleOptions[s.backgroundStyle]->setChecked(true);
        ShowBackgroundFrame(s.backgroundStyle);
    }
}

void OptionsDialog::FillSoundTab()
{
    const SettingValues &s = Settings();
    soundSwitch->setCheckState(StateOfValue(s.SoundOnOff));
    for (int i = 0; i < SoundSlotCount; ++i)
        soundBoxes[i]->setCheckState(StateOfValue(s.SoundEnabled[i]));
}

void OptionsDialog::DisableUnavailableSounds()
{
    for (int i = 0; i < SoundSlotCount; ++i) {
        // A stored 2 greys the slot: the box cannot be changed and no sound file can be picked for
        // it.
        if (Settings().SoundEnabled[i] == 2) {
            soundBoxes[i]->setEnabled(false);
            soundPickButtons[i]->setEnabled(false);
        }
    }
}

void OptionsDialog::SelectLayoutOption()
{
    // A stored layout outside 0 to 3 is shown as the nearest option, but it is not written back.
    layoutOptions[std::clamp(Settings().CardLayout, 0, int(layoutOptions.size()) - 1)]->setChecked(true);
}

// Returns true only when the setting was written, so callers run their follow-up steps only after
// a real change.
bool OptionsDialog::SwitchClicked(QCheckBox *box, int32_t SettingValues::*setting)
{
    if (!isOpen())
        return false;
    PlaySoundEffect(SoundCheck);
    SetSetting(setting, ValueOf(box));
    return true;
}

void OptionsDialog::splashBoxChanged()
{
    SwitchClicked(splashBox, &SettingValues::SplashOnOff);
}

void OptionsDialog::tipsBoxChanged()
{
    SwitchClicked(tipsBox, &SettingValues::TipsOnOff);
}

void OptionsDialog::centredBoxChanged()
{
    SwitchClicked(centredBox, &SettingValues::keepCentred);
}

void OptionsDialog::shrinkBoxChanged()
{
    SwitchClicked(shrinkBox, &SettingValues::ShrinkWindow);
}

void OptionsDialog::hideWhenMinimisedBoxChanged()
{
    SwitchClicked(hideWhenMinimisedBox, &SettingValues::HideWhenMinimized);
}

void OptionsDialog::trayIconBoxChanged()
{
    // Re-evaluates the hiding box after the new tray icon value is stored.
    if (SwitchClicked(trayIconBox, &SettingValues::SystrayIconOnOff))
        ShowHidingNeedsTheIcon();
}

void OptionsDialog::taskListBoxChanged()
{
    SwitchClicked(taskListBox, &SettingValues::ShowInTaskList);
}

void OptionsDialog::onTopBoxChanged()
{
    // The dialog stays above the strip it belongs to.
    if (SwitchClicked(onTopBox, &SettingValues::alwaysOnTop))
        SetTopMost(this, Settings().alwaysOnTop == 1);
}

void OptionsDialog::resetAllClicked()
{
    // Closes the dialog before requesting the reset from ProgramSettings.
    if (!isOpen())
        return;
    close();
    ProgramSettings::instance().requestReset();
}

void OptionsDialog::backgroundStyleClicked(int index)
{
    if (!isOpen())
        return;
    PlaySoundEffect(SoundCheck);
    SetSetting(&SettingValues::backgroundStyle, index);
    ShowBackgroundFrame(index);
}

void OptionsDialog::ShowBackgroundFrame(int style)
{
    // Any style outside 0 to 2 hides all three frames.
    const std::array<QGroupBox *, 3> frames{solidFrame, gradientFrame, textureFrame};
    for (int i = 0; i < int(frames.size()); ++i)
        frames[i]->setVisible(i == style);
}

void OptionsDialog::colourClicked(QLabel *swatch, int32_t SettingValues::*setting)
{
    if (!isOpen())
        return;
    PlaySoundEffect(SoundButton);
    // The picker opens on the stored colour. An invalid result, such as from a cancel, changes
    // nothing.
    const QColor colour = colourPicker(this, QColor(PackedToRgb(Settings().*setting)));
    if (!colour.isValid())
        return;
    SetSetting(setting, RgbToPacked(colour.rgb()));
    // The swatch is repainted from the stored value, after the round trip through RgbToPacked,
    // rather than straight from the picker's colour.
    PaintSwatch(swatch, Settings().*setting);
}

void OptionsDialog::textureBarChanged()
{
    if (!isOpen())
        return;
    // The preview follows the bar at once, and the setting is written after it.
    texturePreview->setPixmap(TexturePreview(textureBar->value()));
    SetSetting(&SettingValues::BackImage, textureBar->value());
}

void OptionsDialog::tileSizeBarChanged()
{
    if (!isOpen())
        return;
    SizeTilePreview();
    SetSetting(&SettingValues::BackImageScale, tileSizeBar->value());
}

// One tile at its real size, centred in the black box and clipped by it; the
// width is rounded as the main window's tiles are.
void OptionsDialog::SizeTilePreview()
{
    const int scale = tileSizeBar->value();
    // The width uses the rounded twips-per-pixel factor, as PaintTiles does. For example, with
    // TwipsPerPixelX at 1440/168 ≈ 8.57, a scale of 100 gives RoundHalfEven(9 × 100 / 8.57) = 105
    // pixels wide and 100 high.
    const int width = RoundHalfEven(std::round(TwipsPerPixelX()) * scale / TwipsPerPixelX());
    const int height = scale;
    const QSize inside = texturePreview->parentWidget()->size();
    // floor rather than integer division keeps the centring exact when the tile is larger than the
    // inside. For example, with a width of 105 in a 100-pixel inside, floor(-2.5) gives -3, where
    // division would give -2.
    const int left = static_cast<int>(std::floor((inside.width() - width) / 2.0));
    const int top = static_cast<int>(std::floor((inside.height() - height) / 2.0));
    texturePreview->setGeometry(left, top, width, height);
}

void OptionsDialog::soundSwitchChanged()
{
    if (!isOpen())
        return;
    SetSetting(&SettingValues::SoundOnOff, ValueOf(soundSwitch));
    // After the switch: sounds switched on are heard, switched off are not.
    PlaySoundEffect(SoundCheck);
}

void OptionsDialog::soundBoxChanged(int index)
{
    if (!isOpen())
        return;
    PlaySoundEffect(SoundCheck);
    // A sound slot is an array element, so it is written through ProgramSettings rather than
    // through SetSetting.
    ProgramSettings::instance().setSoundSwitch(index, ValueOf(soundBoxes[index]));
}

void OptionsDialog::pickSoundClicked(int index)
{
    if (!isOpen())
        return;
    PlaySoundEffect(SoundButton);
    const QString current = Settings().SoundPath[index];
    // The picker opens in the folder of the current sound, with its file name already filled in.
    const QString chosen = filePicker(this, QFileInfo(current).path(), StripPath(current));
    const QFileInfo file(chosen);
    // A cancel (empty) or a path that is not an existing file leaves the slot unchanged.
    if (chosen.isEmpty() || !file.isFile())
        return;
    // The path is stored absolute and with the platform's separators.
    ProgramSettings::instance().setSoundPath(index, QDir::toNativeSeparators(file.absoluteFilePath()));
}

void OptionsDialog::layoutClicked(int index)
{
    if (!isOpen())
        return;
    PlaySoundEffect(SoundCheck);
    SetSetting(&SettingValues::CardLayout, index);
}

void OptionsDialog::okClicked()
{
    if (!isOpen())
        return;
    PlaySoundEffect(SoundButton);
    close();
}

void OptionsDialog::Unloaded()
{
    // With the flag cleared, any signal that still arrives is ignored by every handler that writes
    // a setting.
    setOpen(false);
}

void ShowOptionsDialog(QWidget *owner)
{
    // A new dialog is built on each call. Load runs before placeBeside and the modal exec.
    auto *dialog = new OptionsDialog(owner);
    dialog->Load();
    dialog->placeBeside(owner);
    dialog->exec();
}
