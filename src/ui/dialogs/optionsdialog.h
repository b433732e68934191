#pragma once

#include "model/settings/settingstable.h"
#include "ui/common/secondarywindow.h"

#include <QColor>
#include <QString>
#include <array>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QSlider;
class QTabWidget;
class QWidget;

// The Options dialog: every control writes its setting the moment it changes;
// whoever owns a behaviour follows the setting.
class OptionsDialog : public SecondaryWindow {
    Q_OBJECT

public:
    bool blocksTrayIcon() const override { return isOpen(); }
    explicit OptionsDialog(QWidget *owner);

    // The loading steps, in their order; the dialog is open once they have run.
    void fillControls();

    // The colour and file dialogs; tests put their own answers here.
    // The colour picker answers later, through chosen, or not at all when it is
    // cancelled; an invalid colour or an empty path is a cancel.
    using ColourChosen = std::function<void(const QColor &colour)>;
    using ColourPicker = std::function<void(QWidget *parent, const QColor &current, const ColourChosen &chosen)>;
    using FilePicker = std::function<QString(QWidget *parent, const QString &folder, const QString &fileName)>;
    static ColourPicker colourPicker;
    static FilePicker filePicker;

    QTabWidget *tabs = nullptr;
    QPushButton *okButton = nullptr;

    // Behavior
    QCheckBox *splashBox = nullptr;
    QCheckBox *tipsBox = nullptr;
    QCheckBox *hideWhenMinimisedBox = nullptr;
    QCheckBox *trayIconBox = nullptr;
    QCheckBox *taskListBox = nullptr;
    QCheckBox *centredBox = nullptr;
    QCheckBox *onTopBox = nullptr;
    QCheckBox *shrinkBox = nullptr;
    QPushButton *resetAllButton = nullptr;

    // Appearance
    std::array<QRadioButton *, 3> backgroundStyleOptions{};
    QGroupBox *solidFrame = nullptr;
    QGroupBox *gradientFrame = nullptr;
    QGroupBox *textureFrame = nullptr;
    QPushButton *solidColourButton = nullptr;
    QLabel *solidColourSwatch = nullptr;
    QLabel *solidColourLabel = nullptr;
    QPushButton *startColourButton = nullptr;
    QLabel *startColourSwatch = nullptr;
    QLabel *startColourLabel = nullptr;
    QPushButton *endColourButton = nullptr;
    QLabel *endColourSwatch = nullptr;
    QLabel *endColourLabel = nullptr;
    QWidget *texturePreviewBox = nullptr;
    QLabel *texturePreview = nullptr;
    QLabel *textureLabel = nullptr;
    QScrollBar *textureBar = nullptr;
    QLabel *tileSizeLabel = nullptr;
    QScrollBar *tileSizeBar = nullptr;

    // Sound
    QCheckBox *soundSwitch = nullptr;
    std::array<QPushButton *, SoundSlotCount> soundPickButtons{};
    std::array<QCheckBox *, SoundSlotCount> soundBoxes{};

    // Layout
    QGroupBox *layoutFrame = nullptr;
    std::array<QRadioButton *, 4> layoutOptions{};

    // Extras
    QGroupBox *deckFrame = nullptr;
    std::array<QRadioButton *, 4> deckOptions{}; // 54, 52, 32, 24 cards
    QCheckBox *cardsLeftBox = nullptr;
    QCheckBox *fourColourBox = nullptr;
    QCheckBox *germanSuitsBox = nullptr;
    QCheckBox *reserveEdgeBox = nullptr;
    QCheckBox *globalKeysBox = nullptr;
    QCheckBox *keepFocusBox = nullptr;
    QCheckBox *keepHandBox = nullptr;
    QLabel *opacityLabel = nullptr;
    QSlider *opacitySlider = nullptr;

protected:
    void closeFinished() override;

private:
    void BuildBehaviorTab(QWidget *tab);
    void BuildAppearanceTab(QWidget *tab);
    void BuildSoundTab(QWidget *tab);
    void BuildLayoutTab(QWidget *tab);
    void BuildExtrasTab(QWidget *tab);
    void FillExtrasTab();
    void SelectDeckOption();
    void NameUncaptionedControls();

    void FillBehaviorTab();
    void ShowHidingNeedsTheIcon();
    void FillAppearanceTab();
    void FillSoundTab();
    void DisableUnavailableSounds();
    void SelectLayoutOption();

    // Plays the check sound and writes the box's value; false while the dialog is loading.
    bool SwitchClicked(QCheckBox *box, int32_t SettingValues::*setting);
    void splashBoxChanged();
    void tipsBoxChanged();
    void hideWhenMinimisedBoxChanged();
    void trayIconBoxChanged();
    void taskListBoxChanged();
    void centredBoxChanged();
    void onTopBoxChanged();
    void shrinkBoxChanged();
    void resetAllClicked();
    void backgroundStyleClicked(int index);
    void colourClicked(QLabel *swatch, int32_t SettingValues::*setting);
    void textureBarChanged();
    void tileSizeBarChanged();
    void SizeTilePreview();
    void soundSwitchChanged();
    void soundBoxChanged(int index);
    void pickSoundClicked(int index);
    void layoutClicked(int index);
    void okClicked();

    void ShowBackgroundFrame(int style);
};

// Opens the Options dialog, modal, beside the main window, and returns at once.
void ShowOptionsDialog(QWidget *owner);
