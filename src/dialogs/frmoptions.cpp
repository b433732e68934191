/*
 * Builds the four-tab Options dialog, fills it from the settings table, and writes each later
 * change straight back into that table and onto the main window. The constructor only creates the
 * controls and wires their signals. ShowFrmOptions then calls Load, which localises the form,
 * names the controls, fills every tab and sets OptionsDialogOpen last. Every handler returns early
 * while that flag is false, so the values set from code during loading write no setting, play no
 * sound and repaint nothing. Helpers place controls in twips relative to the tab control's corner,
 * and two static hooks let the colour and file dialogs be replaced.
 */
#include "dialogs/frmoptions.h"

#include "app/application.h"
#include "app/desktopstate.h"
#include "app/frmmain.h"
#include "app/localise.h"
#include "app/programstate.h"
#include "app/screen.h"
#include "app/stringtable.h"
#include "appearance/background.h"
#include "appearance/topmost.h"
#include "appearance/tray.h"
#include "sound/soundeffects.h"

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
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>
#include <cmath>

namespace {

// Design sizes, twips.
constexpr int ClientWidth = 6390, ClientHeight = 5430;
// TabPage sizes its sheet from the same width and height, so the sheet covers the whole tab
// control.
constexpr int TabsLeft = 120, TabsTop = 120, TabsWidth = 6135, TabsHeight = 4695;
// Inclusive ranges for HScroll1 (texture numbers 101 to 150, that is 50 textures) and HScroll2
// (scales 50 to 400).
constexpr int TextureFirst = 101, TextureLast = 150;
constexpr int ScaleFirst = 50, ScaleLast = 400;

// A user's click only checks and clears a box; the greyed state comes from the
// settings alone.
class SwitchBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    // The click toggles between two states only: from greyed a click goes to Checked, because
    // greyed is not Checked.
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
        // The parts of the sheet that lie outside the page are clipped by the page.
        m_sheet->resize(PixelsFromTwipsX(TabsWidth), PixelsFromTwipsY(TabsHeight));
    }
    QWidget *sheet() const { return m_sheet; }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        // The page's offset inside the tab control is known only after layout, so the sheet is
        // aligned again on every resize and show.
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
        // The check fails until addTab has reparented the page. Example: a page at (4, 25) inside
        // the tab control moves the sheet to (-4, -25), so a control placed at the design's twips
        // lands where the design puts it relative to the tab control.
        if (m_tabs->isAncestorOf(this))
            m_sheet->move(-mapTo(m_tabs, QPoint(0, 0)));
    }
    QTabWidget *m_tabs;
    QWidget *m_sheet;
};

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

// This inverts StateOfValue on 0 to 2. A stored 7 shows greyed, and a change to that box would
// write 2.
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
    // Tag 0 gives the control no tag property; the frames of the layout tab and the sound pick
    // buttons are made that way.
    if (tag > 0)
        control->setProperty("tag", QString::number(tag));
    Form::placeTwips(control, left, top, width, height);
    return control;
}

// Every check box in the dialog is a SwitchBox, so a click never produces the greyed state.
constexpr auto MakeCheckBox = MakeControl<SwitchBox>;
constexpr auto MakeOption = MakeControl<QRadioButton>;
constexpr auto MakeLabel = MakeControl<QLabel>;
constexpr auto MakeFrame = MakeControl<QGroupBox>;

QPushButton *MakeButton(QWidget *parent, const QString &name, int tag, int left, int top, int width, int height)
{
    QPushButton *button = MakeControl<QPushButton>(parent, name, tag, left, top, width, height);
    button->setAutoDefault(false);
    return button;
}

QLabel *MakeSwatch(QWidget *parent, const QString &name, int left, int top)
{
    // A fixed 855 by 735 twip sunken panel; autoFillBackground makes it show the palette's Window
    // colour that PaintSwatch sets.
    QLabel *swatch = MakeLabel(parent, name, 0, left, top, 855, 735);
    swatch->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    swatch->setAutoFillBackground(true);
    return swatch;
}

QScrollBar *MakeScrollBar(QWidget *parent, const QString &name, int top, int first, int last, int initial)
{
    auto *bar = new QScrollBar(Qt::Horizontal, parent);
    bar->setObjectName(name);
    bar->setRange(first, last);
    bar->setSingleStep(1);
    bar->setPageStep(5);
    // The value is set before BuildAppearanceTab connects the bar, so the initial value reaches no
    // handler.
    bar->setValue(initial);
    Form::placeTwips(bar, 1860, top, 2655, 255);
    return bar;
}

void PaintSwatch(QLabel *swatch, int packed)
{
    QPalette palette = swatch->palette();
    // The setting is stored in packed form; PackedToRgb converts it for the palette.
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
    return text.remove(QLatin1Char('&'));
}

} // namespace

QString StripPath(const QString &text)
{
#ifdef Q_OS_WIN
    // On Windows either separator counts. Example: "C:\a/b\c.wav" cuts after the last backslash
    // and gives "c.wav"; a text with no separator has cut -1, so the whole text comes back.
    const qsizetype cut = std::max(text.lastIndexOf(QLatin1Char('/')), text.lastIndexOf(QLatin1Char('\\')));
#else
    const qsizetype cut = text.lastIndexOf(QLatin1Char('/'));
#endif
    return text.mid(cut + 1);
}

FrmOptions::ColourPicker FrmOptions::colourPicker = [](QWidget *parent, const QColor &current) {
    // QColorDialog::getColor returns an invalid colour when cancelled, which ColourClick treats as
    // no change.
    return QColorDialog::getColor(current, parent);
};

FrmOptions::FilePicker FrmOptions::filePicker = [](QWidget *parent, const QString &folder, const QString &fileName) {
    // The file dialog opens at folder/fileName, shows only .wav files, and returns an empty string
    // on cancel.
    return QFileDialog::getOpenFileName(parent, QString(), QDir(folder).filePath(fileName),
                                        QStringLiteral("Wav (*.wav)"));
};

FrmOptions::FrmOptions(FrmMain *owner)
    : Form(owner)
    , m_owner(owner)
{
    setObjectName(QStringLiteral("FrmOptions"));
    setProperty("tag", QStringLiteral("204"));
    setClientSizeTwips(ClientWidth, ClientHeight);

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    placeTwips(SSTab1, TabsLeft, TabsTop, TabsWidth, TabsHeight);
    const auto addTab = [this](int captionId) {
        auto *page = new TabPage(SSTab1);
        // The caption id is kept as the tab's data and the caption text starts empty. The sheet is
        // returned, so the builders place controls in tab-control coordinates.
        const int index = SSTab1->addTab(page, QString());
        SSTab1->tabBar()->setTabData(index, QString::number(captionId));
        return page->sheet();
    };
    // The order of these calls gives the tab indices 0 to 3; Load selects index 0.
    BuildBehaviorTab(addTab(161));
    BuildAppearanceTab(addTab(162));
    BuildSoundTab(addTab(163));
    BuildLayoutTab(addTab(199));

    cmdOK = MakeButton(this, QStringLiteral("cmdOK"), 116, 2520, 4920, 1095, 375);
    connect(cmdOK, &QPushButton::clicked, this, &FrmOptions::cmdOKClick);
}

void FrmOptions::BuildBehaviorTab(QWidget *tab)
{
    struct Row {
        QCheckBox *FrmOptions::*box;
        const char *name;
        int tag;
        void (FrmOptions::*click)();
    };
    static constexpr Row rows[] = {
        {&FrmOptions::CkSpash, "CkSpash", 119, &FrmOptions::CkSpashClick},
        {&FrmOptions::CkTips, "CkTips", 120, &FrmOptions::CkTipsClick},
        {&FrmOptions::CkHideMin, "CkHideMin", 121, &FrmOptions::CkHideMinClick},
        {&FrmOptions::CkSystray, "CkSystray", 122, &FrmOptions::CkSystrayClick},
        {&FrmOptions::CkCtlAltDel, "CkCtlAltDel", 123, &FrmOptions::CkCtlAltDelClick},
        {&FrmOptions::CkCentered, "CkCentered", 124, &FrmOptions::CkCenteredClick},
        {&FrmOptions::ChkOnTop, "ChkOnTop", 185, &FrmOptions::ChkOnTopClick},
        {&FrmOptions::CkShrinkWindows, "CkShrinkWindows", 186, &FrmOptions::CkShrinkWindowsClick},
    };
    // The eight boxes run from 900 down to 900 + 7 × 360 = 3420 twips, which leaves room for
    // Command1 at 4020.
    int top = 900;
    for (const Row &row : rows) {
        QCheckBox *box = MakeCheckBox(tab, QLatin1String(row.name), row.tag, 240, top, 5535, 255);
        // Stores the new box in the member that the row names, so the fill and click methods find
        // it there.
        this->*row.box = box;
        // The state change, not the click: a value set from code runs the
        // handler too, which the Hide/SysTray coupling relies on.
        connect(box, &QCheckBox::stateChanged, this, row.click);
        top += 360;
    }
    Command1 = MakeButton(tab, QStringLiteral("Command1"), 125, 2033, 4020, 2295, 375);
    connect(Command1, &QPushButton::clicked, this, &FrmOptions::Command1Click);
}

void FrmOptions::BuildAppearanceTab(QWidget *tab)
{
    for (int k = 0; k < 3; ++k) {
        // Index k is the FrmMainBackStyle value that the option stands for.
        Option1[k] = MakeOption(tab, QStringLiteral("Option1(%1)").arg(k), 126 + k, 360, 780 + 360 * k, 5295, 255);
        // The click, so that choosing the style in force paints it again.
        connect(Option1[k], &QRadioButton::clicked, this, [this, k] { Option1Click(k); });
    }

    // Only the frame of the chosen style is shown; all three share one place.
    FrameSolid = MakeFrame(tab, QStringLiteral("FrameSolid"), 126, 240, 1800, 5655, 2655);
    // Each frame stays hidden until ShowBackgroundFrame picks the one that matches the style.
    FrameSolid->hide();
    cmdSolidcolor = MakeButton(FrameSolid, QStringLiteral("cmdSolidcolor"), 129, 360, 1200, 1335, 375);
    lblSolidcolor = MakeSwatch(FrameSolid, QStringLiteral("lblSolidcolor"), 1800, 1020);
    Label6 = MakeLabel(FrameSolid, QStringLiteral("Label6"), 130, 2760, 1260, 2655, 255);

    FrameGradient = MakeFrame(tab, QStringLiteral("FrameGradient"), 127, 240, 1800, 5655, 2655);
    FrameGradient->hide();
    cmdStartcolor = MakeButton(FrameGradient, QStringLiteral("cmdStartcolor"), 129, 240, 720, 1335, 375);
    lblStartcolor = MakeSwatch(FrameGradient, QStringLiteral("lblStartcolor"), 1680, 600);
    Label2 = MakeLabel(FrameGradient, QStringLiteral("Label2"), 131, 2640, 840, 2775, 255);
    cmdEndcolor = MakeButton(FrameGradient, QStringLiteral("cmdEndcolor"), 129, 240, 1680, 1335, 375);
    lblEndcolor = MakeSwatch(FrameGradient, QStringLiteral("lblEndcolor"), 1680, 1560);
    Label4 = MakeLabel(FrameGradient, QStringLiteral("Label4"), 132, 2640, 1800, 2775, 255);

    FramePicture = MakeFrame(tab, QStringLiteral("FramePicture"), 128, 240, 1800, 5655, 2655);
    FramePicture->hide();
    auto *box = new QFrame(FramePicture);
    Picture1 = box;
    box->setObjectName(QStringLiteral("Picture1"));
    box->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    box->setAutoFillBackground(true);
    QPalette black = box->palette();
    black.setColor(QPalette::Window, Qt::black);
    box->setPalette(black);
    placeTwips(box, 2400, 240, 1575, 1575);
    // The preview is clipped by the inside of the box, not by its border.
    auto *inside = new QWidget(box);
    inside->setGeometry(box->contentsRect());
    // The start place is the design's; SizeTilePreview later re-places the label in pixels inside
    // the inner widget.
    ImgBgrndSel = MakeLabel(inside, QStringLiteral("ImgBgrndSel"), 0, 360, 360, 735, 735);
    ImgBgrndSel->setScaledContents(true);
    Label1 = MakeLabel(FramePicture, QStringLiteral("Label1"), 133, 120, 1980, 1620, 255);
    Label1->setAlignment(Qt::AlignCenter);
    HScroll1 = MakeScrollBar(FramePicture, QStringLiteral("HScroll1"), 1980, TextureFirst, TextureLast, TextureFirst);
    Label5 = MakeLabel(FramePicture, QStringLiteral("Label5"), 134, 120, 2280, 1620, 255);
    Label5->setAlignment(Qt::AlignCenter);
    HScroll2 = MakeScrollBar(FramePicture, QStringLiteral("HScroll2"), 2280, ScaleFirst, ScaleLast, 100);

    connect(cmdSolidcolor, &QPushButton::clicked, this,
            [this] { ColourClick(lblSolidcolor, &SettingsTable::SolidBackColor); });
    connect(cmdStartcolor, &QPushButton::clicked, this,
            [this] { ColourClick(lblStartcolor, &SettingsTable::GradientStart); });
    connect(cmdEndcolor, &QPushButton::clicked, this,
            [this] { ColourClick(lblEndcolor, &SettingsTable::GradientEnd); });
    connect(HScroll1, &QScrollBar::valueChanged, this, &FrmOptions::HScroll1Change);
    connect(HScroll2, &QScrollBar::valueChanged, this, &FrmOptions::HScroll2Change);
}

void FrmOptions::BuildSoundTab(QWidget *tab)
{
    CkMainSoundSwitch = MakeCheckBox(tab, QStringLiteral("CkMainSoundSwitch"), 135, 2460, 540, 1695, 255);
    connect(CkMainSoundSwitch, &QCheckBox::stateChanged, this, &FrmOptions::CkMainSoundSwitchClick);
    for (int i = 0; i < SoundSlotCount; ++i) {
        const int column = i / 10;
        // Ten slots per column. Example: slot 13 goes to column 1 with top 900 + 360 × 3 = 1980
        // and its button at left 360 + 2640 = 3000.
        const int top = 900 + 360 * (i % 10);
        CommandPickSound[i] =
            MakeButton(tab, QStringLiteral("CommandPickSound(%1)").arg(i), 0, 360 + 2640 * column, top, 375, 315);
        CommandPickSound[i]->setText(QStringLiteral("..."));
        CkSoundOnOff[i] = MakeCheckBox(tab, QStringLiteral("CkSoundOnOff(%1)").arg(i),
                                       i < SoundEffectCount ? 136 + i : 0, 840 + 2640 * column, top, 2055, 255);
        connect(CommandPickSound[i], &QPushButton::clicked, this, [this, i] { CommandPickSoundClick(i); });
        connect(CkSoundOnOff[i], &QCheckBox::stateChanged, this, [this, i] { CkSoundOnOffClick(i); });
    }
}

void FrmOptions::BuildLayoutTab(QWidget *tab)
{
    Frame1 = MakeFrame(tab, QStringLiteral("Frame1"), 0, 315, 525, 5685, 1905);
    // Top to bottom: Vertical, Horizontal, Narrow Vertical, Narrow Horizontal.
    static constexpr int tops[4] = {210, 1050, 630, 1470};
    for (int k = 0; k < 4; ++k) {
        OptLayout[k] = MakeOption(Frame1, QStringLiteral("OptLayout(%1)").arg(k), 200 + k, 210, tops[k], 3015, 315);
        // The click, so that choosing the layout in force docks the window again.
        connect(OptLayout[k], &QRadioButton::clicked, this, [this, k] { OptLayoutClick(k); });
    }
}

// Controls without a caption of their own are named after the text beside them.
void FrmOptions::NameUncaptionedControls()
{
    SSTab1->setAccessibleName(windowTitle());
    Frame1->setAccessibleName(ResString(199));
    lblSolidcolor->setAccessibleName(Label6->text());
    lblStartcolor->setAccessibleName(Label2->text());
    lblEndcolor->setAccessibleName(Label4->text());
    Picture1->setAccessibleName(FramePicture->title());
    ImgBgrndSel->setAccessibleName(Label1->text());
    HScroll1->setAccessibleName(Label1->text());
    HScroll2->setAccessibleName(Label5->text());
    for (int i = 0; i < SoundSlotCount; ++i) {
        // A box without a caption and its button fall back to their object names, such as
        // "CkSoundOnOff(i)". Otherwise the button takes the box's caption without '&' plus " ...".
        if (CkSoundOnOff[i]->text().isEmpty()) {
            CkSoundOnOff[i]->setAccessibleName(CkSoundOnOff[i]->objectName());
            CommandPickSound[i]->setAccessibleName(CommandPickSound[i]->objectName());
        } else {
            CommandPickSound[i]->setAccessibleName(Plain(CkSoundOnOff[i]->text()) + QStringLiteral(" ..."));
        }
    }
}

void FrmOptions::Load()
{
    SetTopMost(this, Settings().FrmMainOntop == 1);
    LocaliseForm(this);
    // This runs after LocaliseForm, because the names are copied from the localised texts.
    NameUncaptionedControls();
    SSTab1->setCurrentIndex(0);
    FillBehaviorTab();
    FillAppearanceTab();
    FillSoundTab();
    // Runs after FillSoundTab: a slot stored as 2 shows greyed, and both its box and its button
    // are disabled.
    DisableUnavailableSounds();
    SelectLayoutOption();
    // Set last, so that every stateChanged and valueChanged signal emitted by the fills above met
    // handlers that returned early.
    OptionsDialogOpen = true;
}

void FrmOptions::FillBehaviorTab()
{
    const SettingsTable &s = Settings();
    CkSpash->setCheckState(StateOfValue(s.SplashOnOff));
    CkTips->setCheckState(StateOfValue(s.TipsOnOff));
    CkHideMin->setCheckState(StateOfValue(s.HideWhenMinimized));
    CkSystray->setCheckState(StateOfValue(s.SystrayIconOnOff));
    CkCtlAltDel->setCheckState(StateOfValue(s.ShowInTaskList));
    CkCentered->setCheckState(StateOfValue(s.FrmMainCentered));
    ChkOnTop->setCheckState(StateOfValue(s.FrmMainOntop));
    CkShrinkWindows->setCheckState(StateOfValue(s.ShrinkWindow));
}

void FrmOptions::FillAppearanceTab()
{
    const SettingsTable &s = Settings();
    PaintSwatch(lblStartcolor, s.GradientStart);
    PaintSwatch(lblEndcolor, s.GradientEnd);
    PaintSwatch(lblSolidcolor, s.SolidBackColor);
    // The bars keep a stored value inside their range; the preview follows the bar.
    HScroll1->setValue(s.BackImage);
    // The bar's valueChanged handler returns early while loading, so the preview is set here. It
    // is taken from the bar's value, which the bar has clamped to its range: a stored 0 shows
    // texture 101.
    ImgBgrndSel->setPixmap(TexturePreview(HScroll1->value()));
    HScroll2->setValue(s.BackImageScale);
    // A style outside 0 to 2 leaves no option checked and all three frames hidden.
    if (s.FrmMainBackStyle >= 0 && s.FrmMainBackStyle < int(Option1.size())) {
        Option1[s.FrmMainBackStyle]->setChecked(true);
        ShowBackgroundFrame(s.FrmMainBackStyle);
    }
}

void FrmOptions::FillSoundTab()
{
    const SettingsTable &s = Settings();
    CkMainSoundSwitch->setCheckState(StateOfValue(s.SoundOnOff));
    for (int i = 0; i < SoundSlotCount; ++i)
        CkSoundOnOff[i]->setCheckState(StateOfValue(s.SoundEnabled[i]));
}

void FrmOptions::DisableUnavailableSounds()
{
    for (int i = 0; i < SoundSlotCount; ++i) {
        if (Settings().SoundEnabled[i] == 2) {
            CkSoundOnOff[i]->setEnabled(false);
            CommandPickSound[i]->setEnabled(false);
        }
    }
}

void FrmOptions::SelectLayoutOption()
{
    // Example: a CardLayout of 9 selects option 3 and -1 selects option 0. setChecked emits no
    // clicked signal, so the stored value is not rewritten.
    OptLayout[std::clamp(Settings().CardLayout, 0, int(OptLayout.size()) - 1)]->setChecked(true);
}

bool FrmOptions::SwitchClicked(QCheckBox *box, int32_t SettingsTable::*setting)
{
    if (!OptionsDialogOpen)
        return false;
    PlaySoundEffect(SoundCheck);
    // This writes whatever the box shows, including 2 if the box was greyed from code.
    Settings().*setting = ValueOf(box);
    return true;
}

void FrmOptions::CkSpashClick()
{
    SwitchClicked(CkSpash, &SettingsTable::SplashOnOff);
}

void FrmOptions::CkTipsClick()
{
    SwitchClicked(CkTips, &SettingsTable::TipsOnOff);
}

void FrmOptions::CkCenteredClick()
{
    SwitchClicked(CkCentered, &SettingsTable::FrmMainCentered);
}

void FrmOptions::CkShrinkWindowsClick()
{
    SwitchClicked(CkShrinkWindows, &SettingsTable::ShrinkWindow);
}

void FrmOptions::CkHideMinClick()
{
    if (!SwitchClicked(CkHideMin, &SettingsTable::HideWhenMinimized))
        return;
    // A hidden window comes back only through the icon.
    if (ValueOf(CkHideMin) == 1 && ValueOf(CkSystray) == 0)
        CkSystray->setCheckState(Qt::Checked);
}

void FrmOptions::CkSystrayClick()
{
    if (!SwitchClicked(CkSystray, &SettingsTable::SystrayIconOnOff))
        return;
    // A greyed value (2) changes neither the tray icon nor the hide box.
    switch (ValueOf(CkSystray)) {
    case 1:
        if (!TrayIconShown())
            AddTrayIcon();
        break;
    case 0:
        if (TrayIconShown())
            RemoveTrayIcon();
        // This runs CkHideMinClick, which writes 0. Because that value is 0, it does not touch the
        // tray box again, so the two handlers do not loop.
        CkHideMin->setCheckState(Qt::Unchecked);
        break;
    default:
        break;
    }
}

void FrmOptions::CkCtlAltDelClick()
{
    if (!SwitchClicked(CkCtlAltDel, &SettingsTable::ShowInTaskList))
        return;
    if (m_owner)
        ApplyTaskListVisibility(Settings().ShowInTaskList != 0);
}

void FrmOptions::ChkOnTopClick()
{
    if (!SwitchClicked(ChkOnTop, &SettingsTable::FrmMainOntop))
        return;
    // Only 1 means on top; a greyed 2 counts as off. Both the dialog and the main window take the
    // new state.
    const bool onTop = Settings().FrmMainOntop == 1;
    SetTopMost(this, onTop);
    if (m_owner)
        m_owner->ApplyAlwaysOnTop(onTop);
}

void FrmOptions::Command1Click()
{
    if (!OptionsDialogOpen)
        return;
    // The dialog is closed first, and the restart is queued after that.
    close();
    // Queued, so that a modal run of the dialog has returned before the main
    // window that owns it goes.
    QMetaObject::invokeMethod(&Application::instance(), &Application::RestartWithResetSettings, Qt::QueuedConnection);
}

void FrmOptions::Option1Click(int index)
{
    if (!OptionsDialogOpen)
        return;
    PlaySoundEffect(SoundCheck);
    Settings().FrmMainBackStyle = index;
    ShowBackgroundFrame(index);
    PaintOwnerBackground();
}

void FrmOptions::ShowBackgroundFrame(int style)
{
    const std::array<QGroupBox *, 3> frames{FrameSolid, FrameGradient, FramePicture};
    // A style outside 0 to 2 hides all three frames.
    for (int i = 0; i < int(frames.size()); ++i)
        frames[i]->setVisible(i == style);
}

void FrmOptions::ColourClick(QLabel *swatch, int32_t SettingsTable::*setting)
{
    if (!OptionsDialogOpen)
        return;
    PlaySoundEffect(SoundButton);
    // The dialog opens on the stored colour. An invalid answer is a cancel and leaves the setting
    // untouched.
    const QColor colour = colourPicker(this, QColor(PackedToRgb(Settings().*setting)));
    if (!colour.isValid())
        return;
    Settings().*setting = RgbToPacked(colour.rgb());
    // The swatch is painted from the stored value, so it shows what RgbToPacked kept.
    PaintSwatch(swatch, Settings().*setting);
    PaintOwnerBackground();
}

void FrmOptions::HScroll1Change()
{
    if (!OptionsDialogOpen)
        return;
    ImgBgrndSel->setPixmap(TexturePreview(HScroll1->value()));
    Settings().BackImage = HScroll1->value();
    PaintOwnerBackground();
}

void FrmOptions::HScroll2Change()
{
    if (!OptionsDialogOpen)
        return;
    // SizeTilePreview reads the bar directly, so it does not depend on the setting written next.
    SizeTilePreview();
    Settings().BackImageScale = HScroll2->value();
    PaintOwnerBackground();
}

// One tile at its real size, centred in the black box and clipped by it; the
// width is rounded as the main window's tiles are.
void FrmOptions::SizeTilePreview()
{
    const int scale = HScroll2->value();
    // The scale is the tile's height in pixels. The width repeats the main window's rounding.
    // Example: with TwipsPerPixelX 12.5 and scale 100, std::round gives 13, 13 × 100 / 12.5 = 104,
    // so the tile is 104 by 100.
    const int width = RoundHalfEven(std::round(TwipsPerPixelX()) * scale / TwipsPerPixelX());
    const int height = scale;
    const QSize inside = ImgBgrndSel->parentWidget()->size();
    // The result may be negative. Example: an inside width of 101 and a tile width of 104 give
    // floor(-1.5) = -2, and the inner widget clips the overflow.
    const int left = static_cast<int>(std::floor((inside.width() - width) / 2.0));
    const int top = static_cast<int>(std::floor((inside.height() - height) / 2.0));
    ImgBgrndSel->setGeometry(left, top, width, height);
}

void FrmOptions::CkMainSoundSwitchClick()
{
    if (!OptionsDialogOpen)
        return;
    Settings().SoundOnOff = ValueOf(CkMainSoundSwitch);
    // After the switch: sounds switched on are heard, switched off are not.
    PlaySoundEffect(SoundCheck);
}

void FrmOptions::CkSoundOnOffClick(int index)
{
    if (!OptionsDialogOpen)
        return;
    PlaySoundEffect(SoundCheck);
    // Writes only the setting of the slot whose box changed.
    Settings().SoundEnabled[index] = ValueOf(CkSoundOnOff[index]);
}

void FrmOptions::CommandPickSoundClick(int index)
{
    if (!OptionsDialogOpen)
        return;
    PlaySoundEffect(SoundButton);
    const QString current = Settings().SoundPath[index];
    // The picker starts in the folder of the current path, with its file name preselected.
    const QString chosen = filePicker(this, QFileInfo(current).path(), StripPath(current));
    const QFileInfo file(chosen);
    // A cancel (empty string) or a choice that is not a regular file leaves the setting unchanged.
    if (chosen.isEmpty() || !file.isFile())
        return;
    // The path is stored as an absolute path with the platform's separators, for example
    // backslashes on Windows.
    Settings().SoundPath[index] = QDir::toNativeSeparators(file.absoluteFilePath());
}

void FrmOptions::OptLayoutClick(int index)
{
    if (!OptionsDialogOpen)
        return;
    PlaySoundEffect(SoundCheck);
    Settings().CardLayout = index;
    if (m_owner)
        m_owner->FitWindowToLayout();
}

void FrmOptions::cmdOKClick()
{
    if (!OptionsDialogOpen)
        return;
    PlaySoundEffect(SoundButton);
    close();
}

void FrmOptions::PaintOwnerBackground()
{
    if (m_owner)
        m_owner->PaintBackground();
}

void FrmOptions::Unloaded()
{
    // Clears the flag, so signals that arrive during teardown write nothing.
    OptionsDialogOpen = false;
}

void ShowFrmOptions(FrmMain *owner)
{
    auto *dialog = new FrmOptions(owner);
    // Only this function calls Load. A dialog built without it keeps OptionsDialogOpen false, and
    // its controls change no settings.
    dialog->Load();
    dialog->placeBeside(owner);
    dialog->exec();
}
