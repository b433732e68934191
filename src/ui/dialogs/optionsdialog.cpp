/*
 * Builds the options dialog: five tabs of controls, each tied to a setting that is written as soon
 * as the control changes, so closing is the only way out. The constructor makes the controls and
 * their connections, and fillControls then loads the current settings into them; ShowOptionsDialog
 * calls the two in that order. Filling from code fires the same stateChanged, valueChanged and
 * clicked handlers as the user does, so each handler that writes a setting first checks isOpen,
 * which turns true only at the end of fillControls and false again in closeFinished. The colour
 * and file pickers are static hooks that can be replaced.
 */
#include "ui/dialogs/optionsdialog.h"

#include "model/cards/cardmodel.h"
#include "model/base/programpaths.h"
#include "model/text/stringtable.h"
#include "platform/desktop/desktopstate.h"
#include "platform/session/globalkeys.h"
#include "platform/desktop/screens.h"
#include "platform/sound/soundeffects.h"
#include "platform/desktop/topmost.h"
#include "ui/pictures/background.h"
#include "ui/common/localise.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Texture numbers run from 101 to 150 and tile scales from 50 to 400; the texture bar starts at
// the first texture and the scale bar at 100.
constexpr int TextureFirst = 101, TextureLast = 150;
constexpr int ScaleFirst = 50, ScaleLast = 400;
// The texture preview: a black box as large as a tile of the largest scale is
// half of, and the colour swatches beside their buttons.
constexpr QSize PreviewBoxSize(105, 105);
constexpr QSize SwatchSize(57, 49);

// A user's click only checks and clears a box; the greyed state comes from the
// settings alone.
class SwitchBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    // A click goes from Checked to Unchecked and from any other state to Checked, so a greyed box
    // becomes ticked and the user can reach only values 0 and 1.
    void nextCheckState() override { setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked); }
};

// Maps a stored value to a box state: 1 gives Checked, 2 gives the greyed state; 5 clamps to 2 and
// -1 clamps to 0.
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

// The reverse of StateOfValue for 0 to 2; the greyed state reads back as 2.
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

// A control named for the tests and the accessibility tree, tied to its text.
template <typename Control>
Control *MakeControl(QWidget *parent, const QString &name, std::optional<TextId> text = std::nullopt)
{
    // The caller owns nothing: the parent widget does. Without a text id the control gets no
    // caption here.
    auto *control = new Control(parent);
    control->setObjectName(name);
    if (text)
        SetTextId(control, *text);
    return control;
}

QCheckBox *MakeCheckBox(QWidget *parent, const QString &name, std::optional<TextId> text = std::nullopt)
{
    // Each check box is a SwitchBox, so user clicks cycle only between ticked and clear.
    return MakeControl<SwitchBox>(parent, name, text);
}
QRadioButton *MakeOption(QWidget *parent, const QString &name, TextId text)
{
    return MakeControl<QRadioButton>(parent, name, text);
}
QLabel *MakeLabel(QWidget *parent, const QString &name, std::optional<TextId> text = std::nullopt)
{
    return MakeControl<QLabel>(parent, name, text);
}
QGroupBox *MakeFrame(QWidget *parent, const QString &name, std::optional<TextId> text = std::nullopt)
{
    return MakeControl<QGroupBox>(parent, name, text);
}

QPushButton *MakeButton(QWidget *parent, const QString &name, std::optional<TextId> text = std::nullopt)
{
    QPushButton *button = MakeControl<QPushButton>(parent, name, text);
    // Not an auto-default button, so a button taking focus does not become the default and take
    // Return from OK.
    button->setAutoDefault(false);
    return button;
}

QLabel *MakeSwatch(QWidget *parent, const QString &name)
{
    QLabel *swatch = MakeLabel(parent, name);
    swatch->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // Without filling its background the palette colour set by PaintSwatch would not be drawn.
    swatch->setAutoFillBackground(true);
    swatch->setFixedSize(SwatchSize);
    return swatch;
}

QScrollBar *MakeScrollBar(QWidget *parent, const QString &name, int first, int last, int initial)
{
    auto *bar = new QScrollBar(Qt::Horizontal, parent);
    bar->setObjectName(name);
    bar->setRange(first, last);
    bar->setSingleStep(1);
    bar->setPageStep(5);
    bar->setValue(initial);
    // Wide enough for about twenty-five average characters, whatever the font.
    bar->setMinimumWidth(bar->fontMetrics().averageCharWidth() * 25);
    return bar;
}

// A colour row: the button that opens the picker, the swatch and what it colours.
void AddColourRow(QGridLayout *grid, int row, QPushButton *button, QLabel *swatch, QLabel *label)
{
    grid->addWidget(button, row, 0);
    grid->addWidget(swatch, row, 1);
    grid->addWidget(label, row, 2);
}

// Settings hold colours packed; PackedToRgb turns them into the colour painted behind the swatch.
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

// Drops the mnemonic marks, so a caption "&Exit" becomes "Exit".
QString Plain(const QString &caption)
{
    QString text = caption;
    return text.remove(QLatin1Char('&'));
}

} // namespace

// The default colour picker opens without blocking and returns at once; chosen runs later, only if
// the user confirms.
OptionsDialog::ColourPicker OptionsDialog::colourPicker = [](QWidget *parent, const QColor &current,
                                                             const ColourChosen &chosen) {
    auto *picker = new QColorDialog(current, parent);
    picker->setObjectName(QStringLiteral("colourPicker"));
    picker->setAttribute(Qt::WA_DeleteOnClose);
    // Emitted for OK only; the picker goes with the dialog that opened it.
    QObject::connect(picker, &QColorDialog::colorSelected, picker, chosen);
    picker->open();
};

// The default file picker blocks until the user chooses, starting at fileName in folder, and gives
// an empty string on cancel.
OptionsDialog::FilePicker OptionsDialog::filePicker = [](QWidget *parent, const QString &folder,
                                                         const QString &fileName) {
    return QFileDialog::getOpenFileName(parent, QString(), QDir(folder).filePath(fileName),
                                        QStringLiteral("Wav (*.wav)"));
};

// Builds every control but fills none; until fillControls sets the dialog open, no handler writes
// a setting.
OptionsDialog::OptionsDialog(QWidget *owner)
    : SecondaryWindow(owner)
{
    setObjectName(QStringLiteral("OptionsDialog"));
    SetTextId(this, TextId::OptionsTitle);

    tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("tabs"));
    // Every caption whole: the dialog grows for a longer translation.
    tabs->tabBar()->setElideMode(Qt::ElideNone);
    tabs->tabBar()->setUsesScrollButtons(false);
    const auto addTab = [this](TextId caption) {
        auto *page = new QWidget;
        AddLocalisedTab(tabs, page, caption);
        return page;
    };
    // Tab order is fixed here; fillControls always brings the first, Behaviour, to the front.
    BuildBehaviorTab(addTab(TextId::BehaviourTab));
    BuildAppearanceTab(addTab(TextId::AppearanceTab));
    BuildSoundTab(addTab(TextId::SoundTab));
    BuildLayoutTab(addTab(TextId::LayoutTab));
    BuildExtrasTab(addTab(TextId::ExtrasTab));

    // One button: every change is in force at once, so there is nothing to cancel.
    auto *buttons = new QDialogButtonBox(this);
    buttons->setCenterButtons(true);
    okButton = MakeButton(buttons, QStringLiteral("okButton"), TextId::OkButton);
    buttons->addButton(okButton, QDialogButtonBox::AcceptRole);
    // Return anywhere in the dialog closes it, as Escape does.
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &OptionsDialog::okClicked);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addWidget(buttons);
}

void OptionsDialog::BuildBehaviorTab(QWidget *tab)
{
    // Each row holds the member that receives the box, its object name, its caption and its
    // handler, so the loop below builds and wires all eight boxes the same way.
    struct Row {
        QCheckBox *OptionsDialog::*box;
        const char *name;
        TextId text;
        void (OptionsDialog::*click)();
    };
    static constexpr Row rows[] = {
        {&OptionsDialog::splashBox, "splashBox", TextId::SplashAtStartupOption, &OptionsDialog::splashBoxChanged},
        {&OptionsDialog::tipsBox, "tipsBox", TextId::TipsAtStartupOption, &OptionsDialog::tipsBoxChanged},
        {&OptionsDialog::hideWhenMinimisedBox, "hideWhenMinimisedBox", TextId::HideWhenMinimizedOption,
         &OptionsDialog::hideWhenMinimisedBoxChanged},
        {&OptionsDialog::trayIconBox, "trayIconBox", TextId::TrayIconOption, &OptionsDialog::trayIconBoxChanged},
        {&OptionsDialog::taskListBox, "taskListBox", TextId::ShowInTaskListOption, &OptionsDialog::taskListBoxChanged},
        {&OptionsDialog::centredBox, "centredBox", TextId::KeepCentredOption, &OptionsDialog::centredBoxChanged},
        {&OptionsDialog::onTopBox, "onTopBox", TextId::AlwaysOnTopOption, &OptionsDialog::onTopBoxChanged},
        {&OptionsDialog::shrinkBox, "shrinkBox", TextId::ShrinkingCloseOption, &OptionsDialog::shrinkBoxChanged},
    };
    auto *layout = new QVBoxLayout(tab);
    for (const Row &row : rows) {
        QCheckBox *box = MakeCheckBox(tab, QLatin1String(row.name), row.text);
        // Stores the new box in the dialog member named by the row, such as splashBox.
        this->*row.box = box;
        layout->addWidget(box);
        // The state change, not the click: a value set from code runs the handler too.
        connect(box, &QCheckBox::stateChanged, this, row.click);
    }
    layout->addStretch();
    resetAllButton = MakeButton(tab, QStringLiteral("resetAllButton"), TextId::ResetAllButton);
    layout->addWidget(resetAllButton, 0, Qt::AlignHCenter);
    connect(resetAllButton, &QPushButton::clicked, this, &OptionsDialog::resetAllClicked);
}

void OptionsDialog::BuildAppearanceTab(QWidget *tab)
{
    auto *layout = new QVBoxLayout(tab);
    static constexpr TextId styleTexts[3] = {TextId::SolidBackgroundOption, TextId::GradientBackgroundOption,
                                             TextId::PictureBackgroundOption};
    for (int k = 0; k < 3; ++k) {
        // Option k stands for backgroundStyle value k: 0 solid, 1 gradient, 2 picture.
        backgroundStyleOptions[k] = MakeOption(tab, QStringLiteral("backgroundStyleOptions(%1)").arg(k), styleTexts[k]);
        layout->addWidget(backgroundStyleOptions[k]);
        // The click, so that choosing the style in force paints it again.
        connect(backgroundStyleOptions[k], &QRadioButton::clicked, this, [this, k] { backgroundStyleClicked(k); });
    }

    // Only the frame of the chosen style is shown; all three share one place,
    // as large as the largest, so the dialog keeps its size when the style changes.
    auto *frames = new QGridLayout;
    layout->addLayout(frames, 1);
    // Every frame goes into cell 0,0 and keeps its size when hidden, so the grid is sized by the
    // largest of the three; all start hidden until ShowBackgroundFrame picks one.
    const auto addFrame = [&](const char *name, TextId title) {
        QGroupBox *frame = MakeFrame(tab, QLatin1String(name), title);
        QSizePolicy policy = frame->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        frame->setSizePolicy(policy);
        frame->hide();
        frames->addWidget(frame, 0, 0);
        return frame;
    };

    solidFrame = addFrame("solidFrame", TextId::SolidBackgroundOption);
    solidColourButton = MakeButton(solidFrame, QStringLiteral("solidColourButton"), TextId::SetColourButton);
    solidColourSwatch = MakeSwatch(solidFrame, QStringLiteral("solidColourSwatch"));
    solidColourLabel = MakeLabel(solidFrame, QStringLiteral("solidColourLabel"), TextId::SolidColourLabel);
    auto *solid = new QGridLayout(solidFrame);
    AddColourRow(solid, 0, solidColourButton, solidColourSwatch, solidColourLabel);
    solid->setColumnStretch(2, 1);

    gradientFrame = addFrame("gradientFrame", TextId::GradientBackgroundOption);
    startColourButton = MakeButton(gradientFrame, QStringLiteral("startColourButton"), TextId::SetColourButton);
    startColourSwatch = MakeSwatch(gradientFrame, QStringLiteral("startColourSwatch"));
    startColourLabel = MakeLabel(gradientFrame, QStringLiteral("startColourLabel"), TextId::StartColourLabel);
    endColourButton = MakeButton(gradientFrame, QStringLiteral("endColourButton"), TextId::SetColourButton);
    endColourSwatch = MakeSwatch(gradientFrame, QStringLiteral("endColourSwatch"));
    endColourLabel = MakeLabel(gradientFrame, QStringLiteral("endColourLabel"), TextId::EndColourLabel);
    auto *gradient = new QGridLayout(gradientFrame);
    AddColourRow(gradient, 0, startColourButton, startColourSwatch, startColourLabel);
    AddColourRow(gradient, 1, endColourButton, endColourSwatch, endColourLabel);
    gradient->setColumnStretch(2, 1);

    textureFrame = addFrame("textureFrame", TextId::PictureBackgroundOption);
    auto *box = new QFrame(textureFrame);
    texturePreviewBox = box;
    box->setObjectName(QStringLiteral("texturePreviewBox"));
    box->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    box->setAutoFillBackground(true);
    QPalette black = box->palette();
    black.setColor(QPalette::Window, Qt::black);
    box->setPalette(black);
    box->setFixedSize(PreviewBoxSize);
    // The preview is clipped by the inside of the box, not by its border.
    auto *inside = new QWidget(box);
    // The inner widget covers only the box's contents, so the preview label placed in it is
    // clipped there and never draws over the sunken border.
    inside->setGeometry(box->contentsRect());
    texturePreview = MakeLabel(inside, QStringLiteral("texturePreview"));
    // The pixmap is stretched to whatever size SizeTilePreview gives the label.
    texturePreview->setScaledContents(true);
    textureLabel = MakeLabel(textureFrame, QStringLiteral("textureLabel"), TextId::SelectImageButton);
    textureBar = MakeScrollBar(textureFrame, QStringLiteral("textureBar"), TextureFirst, TextureLast, TextureFirst);
    tileSizeLabel = MakeLabel(textureFrame, QStringLiteral("tileSizeLabel"), TextId::ScaleLabel);
    tileSizeBar = MakeScrollBar(textureFrame, QStringLiteral("tileSizeBar"), ScaleFirst, ScaleLast, 100);
    auto *texture = new QGridLayout(textureFrame);
    texture->addWidget(box, 0, 0, 1, 2, Qt::AlignHCenter);
    texture->addWidget(textureLabel, 1, 0);
    texture->addWidget(textureBar, 1, 1);
    texture->addWidget(tileSizeLabel, 2, 0);
    texture->addWidget(tileSizeBar, 2, 1);
    texture->setColumnStretch(1, 1);

    // Each colour button passes its own swatch and setting to the shared handler.
    connect(solidColourButton, &QPushButton::clicked, this,
            [this] { colourClicked(solidColourSwatch, &SettingValues::SolidBackColor); });
    connect(startColourButton, &QPushButton::clicked, this,
            [this] { colourClicked(startColourSwatch, &SettingValues::GradientStart); });
    connect(endColourButton, &QPushButton::clicked, this,
            [this] { colourClicked(endColourSwatch, &SettingValues::GradientEnd); });
    // valueChanged fires on drag, on arrow clicks and on setValue from FillAppearanceTab; the
    // handlers return early while the dialog is not open.
    connect(textureBar, &QScrollBar::valueChanged, this, &OptionsDialog::textureBarChanged);
    connect(tileSizeBar, &QScrollBar::valueChanged, this, &OptionsDialog::tileSizeBarChanged);
}

void OptionsDialog::BuildSoundTab(QWidget *tab)
{
    auto *layout = new QVBoxLayout(tab);
    soundSwitch = MakeCheckBox(tab, QStringLiteral("soundSwitch"), TextId::EnableSoundsOption);
    layout->addWidget(soundSwitch, 0, Qt::AlignHCenter);
    connect(soundSwitch, &QCheckBox::stateChanged, this, &OptionsDialog::soundSwitchChanged);
    // Two columns of ten: a button that picks the sound's file and its switch.
    auto *grid = new QGridLayout;
    layout->addLayout(grid);
    // Only the first six slots have named effects; the others get no caption.
    static constexpr TextId effectTexts[SoundEffectCount] = {TextId::SplashSoundOption,     TextId::ButtonsSoundOption,
                                                             TextId::CheckBoxesSoundOption, TextId::ExitSoundOption,
                                                             TextId::CardSoundOption,       TextId::SuitSoundOption};
    for (int i = 0; i < SoundSlotCount; ++i) {
        // Slots 0 to 9 fill columns 0 and 1, slots 10 to 19 columns 2 and 3; slot 13 goes to row
        // 3, column 2.
        const int column = 2 * (i / 10);
        const int row = i % 10;
        soundPickButtons[i] = MakeButton(tab, QStringLiteral("soundPickButtons(%1)").arg(i));
        soundPickButtons[i]->setText(QStringLiteral("..."));
        soundBoxes[i] = MakeCheckBox(tab, QStringLiteral("soundBoxes(%1)").arg(i),
                                     i < SoundEffectCount ? std::optional(effectTexts[i]) : std::nullopt);
        grid->addWidget(soundPickButtons[i], row, column);
        grid->addWidget(soundBoxes[i], row, column + 1);
        connect(soundPickButtons[i], &QPushButton::clicked, this, [this, i] { pickSoundClicked(i); });
        connect(soundBoxes[i], &QCheckBox::stateChanged, this, [this, i] { soundBoxChanged(i); });
    }
    // The check-box columns take the spare width, so the narrow pick buttons stay at their size.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    layout->addStretch();
}

void OptionsDialog::BuildLayoutTab(QWidget *tab)
{
    auto *layout = new QVBoxLayout(tab);
    layoutFrame = MakeFrame(tab, QStringLiteral("layoutFrame"));
    layout->addWidget(layoutFrame);
    layout->addStretch();
    auto *options = new QVBoxLayout(layoutFrame);
    // Index k is the CardLayout value written by layoutClicked, in this order and not in the order
    // shown.
    static constexpr TextId texts[4] = {TextId::VerticalLayout, TextId::NarrowVerticalLayout, TextId::HorizontalLayout,
                                        TextId::NarrowHorizontalLayout};
    for (int k = 0; k < 4; ++k) {
        layoutOptions[k] = MakeOption(layoutFrame, QStringLiteral("layoutOptions(%1)").arg(k), texts[k]);
        // The click, so that choosing the layout in force docks the window again.
        connect(layoutOptions[k], &QRadioButton::clicked, this, [this, k] { layoutClicked(k); });
    }
    // Top to bottom: Vertical, Horizontal, Narrow Vertical, Narrow Horizontal.
    for (const int k : {0, 2, 1, 3})
        options->addWidget(layoutOptions[k]);
}

void OptionsDialog::BuildExtrasTab(QWidget *tab)
{
    auto *layout = new QVBoxLayout(tab);
    deckFrame = MakeFrame(tab, QStringLiteral("deckFrame"), TextId::DeckGroup);
    layout->addWidget(deckFrame);
    auto *decks = new QVBoxLayout(deckFrame);
    static constexpr TextId deckTexts[4] = {TextId::Deck54Option, TextId::Deck52Option, TextId::Deck32Option,
                                            TextId::Deck24Option};
    for (int k = 0; k < int(deckOptions.size()); ++k) {
        deckOptions[k] = MakeOption(deckFrame, QStringLiteral("deckOptions(%1)").arg(k), deckTexts[k]);
        decks->addWidget(deckOptions[k]);
        // The setting gets the card count DeckSizes[k], not the option index.
        connect(deckOptions[k], &QRadioButton::clicked, this, [this, k] {
            if (!isOpen())
                return;
            PlaySoundEffect(SoundEffect::Check);
            SetSetting(&SettingValues::Deck, DeckSizes[k]);
        });
    }
    // Sets the member passed by reference to the new box; the handler captures that pointer and
    // the setting it writes.
    const auto addSwitch = [&](QCheckBox *&box, const char *name, TextId text, SettingField field) {
        box = MakeCheckBox(tab, QLatin1String(name), text);
        layout->addWidget(box);
        connect(box, &QCheckBox::stateChanged, this, [this, box, field] { SwitchClicked(box, field); });
    };
    addSwitch(cardsLeftBox, "cardsLeftBox", TextId::CardsLeftItem, &SettingValues::ShowCardsLeft);
    addSwitch(fourColourBox, "fourColourBox", TextId::FourColourOption, &SettingValues::FourColour);
    addSwitch(germanSuitsBox, "germanSuitsBox", TextId::GermanSuitsOption, &SettingValues::GermanSuits);
    addSwitch(reserveEdgeBox, "reserveEdgeBox", TextId::ReserveEdgeOption, &SettingValues::ReserveEdge);
    addSwitch(globalKeysBox, "globalKeysBox", TextId::GlobalKeysOption, &SettingValues::GlobalKeys);
    addSwitch(keepFocusBox, "keepFocusBox", TextId::KeepFocusOption, &SettingValues::KeepFocus);
    addSwitch(keepHandBox, "keepHandBox", TextId::KeepHandOption, &SettingValues::KeepHand);
    opacityLabel = MakeLabel(tab, QStringLiteral("opacityLabel"), TextId::OpacityLabel);
    opacitySlider = new QSlider(Qt::Horizontal, tab);
    opacitySlider->setObjectName(QStringLiteral("opacitySlider"));
    // The slider keeps the opacity it writes between 40 and 100.
    opacitySlider->setRange(40, 100);
    opacitySlider->setSingleStep(5);
    opacitySlider->setPageStep(10);
    opacityLabel->setBuddy(opacitySlider);
    auto *opacity = new QHBoxLayout;
    opacity->addWidget(opacityLabel);
    opacity->addWidget(opacitySlider, 1);
    layout->addLayout(opacity);
    layout->addStretch();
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
    // A deck size missing from DeckSizes gives the end index, which the min turns into the last
    // option.
    const auto index = std::find(DeckSizes.begin(), DeckSizes.end(), Settings().Deck) - DeckSizes.begin();
    deckOptions[std::min<int>(index, int(deckOptions.size()) - 1)]->setChecked(true);
}

void OptionsDialog::FillExtrasTab()
{
    const SettingValues &s = Settings();
    SelectDeckOption();
    cardsLeftBox->setCheckState(StateOfValue(s.ShowCardsLeft));
    fourColourBox->setCheckState(StateOfValue(s.FourColour));
    germanSuitsBox->setCheckState(StateOfValue(s.GermanSuits));
    reserveEdgeBox->setCheckState(StateOfValue(s.ReserveEdge));
    // Where the window system has no such thing, the option is shown but greyed.
    reserveEdgeBox->setEnabled(CanReserveScreenEdge());
    globalKeysBox->setCheckState(StateOfValue(s.GlobalKeys));
    keepFocusBox->setCheckState(StateOfValue(s.KeepFocus));
    keepHandBox->setCheckState(StateOfValue(s.KeepHand));
    // Without global keys the box is greyed and its tooltip gives the reason; its stored value is
    // still shown.
    globalKeysBox->setEnabled(GlobalKeys::available());
    if (!GlobalKeys::available())
        globalKeysBox->setToolTip(ResString(TextId::GlobalKeysNeedX11));
    opacitySlider->setValue(s.Opacity);
    // Without a compositor the slider is greyed, yet still shows the stored opacity.
    const bool translucent = CompositorRunning();
    opacitySlider->setEnabled(translucent);
    opacityLabel->setEnabled(translucent);
    if (!translucent)
        opacitySlider->setToolTip(ResString(TextId::OpacityNeedsCompositor));
}

// Controls without a caption of their own are named after the text beside them.
void OptionsDialog::NameUncaptionedControls()
{
    // Reads the labels' current texts, so it runs after LocaliseForm in fillControls.
    tabs->setAccessibleName(windowTitle());
    layoutFrame->setAccessibleName(ResString(TextId::LayoutTab));
    solidColourSwatch->setAccessibleName(solidColourLabel->text());
    startColourSwatch->setAccessibleName(startColourLabel->text());
    endColourSwatch->setAccessibleName(endColourLabel->text());
    texturePreviewBox->setAccessibleName(textureFrame->title());
    texturePreview->setAccessibleName(textureLabel->text());
    textureBar->setAccessibleName(textureLabel->text());
    tileSizeBar->setAccessibleName(tileSizeLabel->text());
    opacitySlider->setAccessibleName(opacityLabel->text());
    for (int i = 0; i < SoundSlotCount; ++i) {
        // A slot without a caption is named by its object name, such as "soundBoxes(7)"; a
        // captioned slot names its button after the caption, so "&Exit" gives "Exit ...".
        if (soundBoxes[i]->text().isEmpty()) {
            soundBoxes[i]->setAccessibleName(soundBoxes[i]->objectName());
            soundPickButtons[i]->setAccessibleName(soundPickButtons[i]->objectName());
        } else {
            soundPickButtons[i]->setAccessibleName(Plain(soundBoxes[i]->text()) + QStringLiteral(" ..."));
        }
    }
}

// setOpen comes last, so the fills above change controls without writing settings.
// DisableUnavailableSounds follows FillSoundTab, and fixSizeToLayout runs once the background
// frame to show has been chosen.
void OptionsDialog::fillControls()
{
    SetTopMost(this, Settings().alwaysOnTop == 1);
    LocaliseForm(this);
    NameUncaptionedControls();
    tabs->setCurrentIndex(0);
    FillBehaviorTab();
    FillAppearanceTab();
    FillSoundTab();
    DisableUnavailableSounds();
    SelectLayoutOption();
    FillExtrasTab();
    fixSizeToLayout();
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
    ShowHidingNeedsTheIcon();
}

// Hidden, the strip comes back through the tray icon alone: without the icon the
// box is greyed and says why, and keeps its value for when the icon is back.
void OptionsDialog::ShowHidingNeedsTheIcon()
{
    // Only a ticked box counts; a greyed tray-icon box (value 2) counts as no icon.
    const bool icon = ValueOf(trayIconBox) == 1;
    hideWhenMinimisedBox->setEnabled(icon);
    hideWhenMinimisedBox->setToolTip(icon ? QString() : ResString(TextId::HideNeedsTrayIcon));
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
    SizeTilePreview();
    // A style outside 0 to 2 leaves every option clear and every frame hidden.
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
        // A stored 2 marks a sound that cannot be used: its switch and its pick button are greyed.
        if (Settings().SoundEnabled[i] == 2) {
            soundBoxes[i]->setEnabled(false);
            soundPickButtons[i]->setEnabled(false);
        }
    }
}

void OptionsDialog::SelectLayoutOption()
{
    // A layout out of range selects the nearest option: 7 selects option 3, -1 selects option 0.
    layoutOptions[std::clamp(Settings().CardLayout, 0, int(layoutOptions.size()) - 1)]->setChecked(true);
}

// Returns whether the setting was written, so callers do their follow-up work only after a real
// change.
bool OptionsDialog::SwitchClicked(QCheckBox *box, int32_t SettingValues::*setting)
{
    if (!isOpen())
        return false;
    PlaySoundEffect(SoundEffect::Check);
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
    // The hide option's greying follows the icon box only after its value is stored.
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
    if (!isOpen())
        return;
    // Closes first, then asks for the reset, so the dialog is no longer open while the settings
    // change.
    close();
    ProgramSettings::instance().requestReset();
}

void OptionsDialog::backgroundStyleClicked(int index)
{
    if (!isOpen())
        return;
    PlaySoundEffect(SoundEffect::Check);
    SetSetting(&SettingValues::backgroundStyle, index);
    // Shows the frame for the chosen style, even when that style was already in force.
    ShowBackgroundFrame(index);
}

void OptionsDialog::ShowBackgroundFrame(int style)
{
    const std::array<QGroupBox *, 3> frames{solidFrame, gradientFrame, textureFrame};
    for (int i = 0; i < int(frames.size()); ++i)
        frames[i]->setVisible(i == style);
}

void OptionsDialog::colourClicked(QLabel *swatch, int32_t SettingValues::*setting)
{
    if (!isOpen())
        return;
    PlaySoundEffect(SoundEffect::Button);
    // The picker opens at the stored colour; the callback runs later, so it checks again that the
    // dialog is open and that the colour is valid.
    colourPicker(this, QColor(PackedToRgb(Settings().*setting)), [this, swatch, setting](const QColor &colour) {
        if (!colour.isValid() || !isOpen())
            return;
        SetSetting(setting, RgbToPacked(colour.rgb()));
        // Paints from the stored value, so the swatch shows what the setting now holds.
        PaintSwatch(swatch, Settings().*setting);
    });
}

void OptionsDialog::textureBarChanged()
{
    if (!isOpen())
        return;
    // The preview follows the bar before the setting is written.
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
    // The width goes through the twips-per-pixel rounding the main window uses: at 15 twips per
    // pixel a scale of 100 gives 15*100/15 = 100, while at 14.4 it gives 14*100/14.4 = 97.2,
    // rounded to 97.
    const int width = RoundHalfEven(std::round(TwipsPerPixelX()) * scale / TwipsPerPixelX());
    const int height = scale;
    const QSize inside = texturePreview->parentWidget()->size();
    // A tile larger than the inside gets a negative offset and is clipped on both sides: an inside
    // 101 wide and a tile 400 wide give floor(-149.5) = -150.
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
    PlaySoundEffect(SoundEffect::Check);
}

void OptionsDialog::soundBoxChanged(int index)
{
    if (!isOpen())
        return;
    PlaySoundEffect(SoundEffect::Check);
    // Per-slot switches go through setSoundSwitch with the slot index rather than through
    // SetSetting.
    ProgramSettings::instance().setSoundSwitch(index, ValueOf(soundBoxes[index]));
}

void OptionsDialog::pickSoundClicked(int index)
{
    if (!isOpen())
        return;
    PlaySoundEffect(SoundEffect::Button);
    const QString current = Settings().SoundPath[index];
    // The picker opens in the folder of the current sound, with its file name filled in.
    const QString chosen = filePicker(this, QFileInfo(current).path(), StripPath(current));
    const QFileInfo file(chosen);
    // Cancel gives an empty name, and a path that is not a file is ignored; the setting keeps its
    // old sound.
    if (chosen.isEmpty() || !file.isFile())
        return;
    // Stored as an absolute path with the platform's separators.
    ProgramSettings::instance().setSoundPath(index, QDir::toNativeSeparators(file.absoluteFilePath()));
}

void OptionsDialog::layoutClicked(int index)
{
    if (!isOpen())
        return;
    PlaySoundEffect(SoundEffect::Check);
    // The index is the CardLayout value, as the texts table in BuildLayoutTab orders it.
    SetSetting(&SettingValues::CardLayout, index);
}

void OptionsDialog::okClicked()
{
    if (!isOpen())
        return;
    PlaySoundEffect(SoundEffect::Button);
    // Every change is already stored, so OK only closes.
    close();
}

void OptionsDialog::closeFinished()
{
    // From now on no handler writes a setting.
    setOpen(false);
}

void ShowOptionsDialog(QWidget *owner)
{
    // Filled before it is placed, so placeBeside sees the size fixSizeToLayout gave it.
    auto *dialog = new OptionsDialog(owner);
    dialog->fillControls();
    dialog->placeBeside(owner);
    // Modal to the whole program, as the strip's clicks must wait; the caller does not.
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->show();
}
