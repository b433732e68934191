#pragma once

#include "dialogs/form.h"
#include "settings/settingstable.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <array>
#include <functional>

class FrmMain;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTabWidget;
class QWidget;

// The file name at the end of a path: what follows its last path separator.
QString StripPath(const QString &text);

// The Options dialog: every control writes its setting into the settings table
// the moment it changes and applies it to the main window at once.
class FrmOptions : public Form {
    Q_OBJECT

public:
    explicit FrmOptions(FrmMain *owner);

    // The loading steps, in their order; the dialog is open once they have run.
    void Load();

    // The colour and file dialogs; tests put their own answers here.
    // An invalid colour or an empty path is a cancel.
    using ColourPicker = std::function<QColor(QWidget *parent, const QColor &current)>;
    using FilePicker = std::function<QString(QWidget *parent, const QString &folder, const QString &fileName)>;
    static ColourPicker colourPicker;
    static FilePicker filePicker;

    QTabWidget *SSTab1 = nullptr;
    QPushButton *cmdOK = nullptr;

    // Behavior
    QCheckBox *CkSpash = nullptr;
    QCheckBox *CkTips = nullptr;
    QCheckBox *CkHideMin = nullptr;
    QCheckBox *CkSystray = nullptr;
    QCheckBox *CkCtlAltDel = nullptr;
    QCheckBox *CkCentered = nullptr;
    QCheckBox *ChkOnTop = nullptr;
    QCheckBox *CkShrinkWindows = nullptr;
    QPushButton *Command1 = nullptr;

    // Appearance
    std::array<QRadioButton *, 3> Option1{};
    QGroupBox *FrameSolid = nullptr;
    QGroupBox *FrameGradient = nullptr;
    QGroupBox *FramePicture = nullptr;
    QPushButton *cmdSolidcolor = nullptr;
    QLabel *lblSolidcolor = nullptr;
    QLabel *Label6 = nullptr;
    QPushButton *cmdStartcolor = nullptr;
    QLabel *lblStartcolor = nullptr;
    QLabel *Label2 = nullptr;
    QPushButton *cmdEndcolor = nullptr;
    QLabel *lblEndcolor = nullptr;
    QLabel *Label4 = nullptr;
    QWidget *Picture1 = nullptr;
    QLabel *ImgBgrndSel = nullptr;
    QLabel *Label1 = nullptr;
    QScrollBar *HScroll1 = nullptr;
    QLabel *Label5 = nullptr;
    QScrollBar *HScroll2 = nullptr;

    // Sound
    QCheckBox *CkMainSoundSwitch = nullptr;
    std::array<QPushButton *, SoundSlotCount> CommandPickSound{};
    std::array<QCheckBox *, SoundSlotCount> CkSoundOnOff{};

    // Layout
    QGroupBox *Frame1 = nullptr;
    std::array<QRadioButton *, 4> OptLayout{};

protected:
    void Unloaded() override;

private:
    void BuildBehaviorTab(QWidget *tab);
    void BuildAppearanceTab(QWidget *tab);
    void BuildSoundTab(QWidget *tab);
    void BuildLayoutTab(QWidget *tab);
    void NameUncaptionedControls();

    void FillBehaviorTab();
    void FillAppearanceTab();
    void FillSoundTab();
    void DisableUnavailableSounds();
    void SelectLayoutOption();

    // Plays the check sound and writes the box's value; false while the dialog is loading.
    bool SwitchClicked(QCheckBox *box, int32_t SettingsTable::*setting);
    void CkSpashClick();
    void CkTipsClick();
    void CkHideMinClick();
    void CkSystrayClick();
    void CkCtlAltDelClick();
    void CkCenteredClick();
    void ChkOnTopClick();
    void CkShrinkWindowsClick();
    void Command1Click();
    void Option1Click(int index);
    void ColourClick(QLabel *swatch, int32_t SettingsTable::*setting);
    void HScroll1Change();
    void HScroll2Change();
    void SizeTilePreview();
    void CkMainSoundSwitchClick();
    void CkSoundOnOffClick(int index);
    void CommandPickSoundClick(int index);
    void OptLayoutClick(int index);
    void cmdOKClick();

    void ShowBackgroundFrame(int style);
    void PaintOwnerBackground();

    QPointer<FrmMain> m_owner;
};

// Shows the Options dialog modally over the main window.
void ShowFrmOptions(FrmMain *owner);
