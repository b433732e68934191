#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>

class SettingsStore;

inline constexpr int SoundSlotCount = 20;
inline constexpr int SoundEffectCount = 6;

// The version is part of the store's name, as it always was.
inline const QString SettingsAppName = QStringLiteral("Orvane Tallyboard v" ORVANE_VERSION_TEXT);

// The program's settings as values. Fields carry the names of their stored keys, but for the
// strip's own, named for what they hold (their keys are in SettingDefs()).
struct SettingValues {
    // FormSettings
    int32_t stripTop = 0;
    int32_t stripLeft = 0;
    int32_t stripHeight = 0;
    int32_t stripWidth = 0;
    int32_t keepCentred = 0;
    int32_t backgroundStyle = 0;
    int32_t alwaysOnTop = 0;
    // SystemSettings
    int32_t SolidBackColor = 0;
    int32_t GradientStart = 0;
    int32_t GradientEnd = 0;
    int32_t BackImage = 0;
    int32_t BackImageScale = 0;
    int32_t SystrayIconOnOff = 0;
    int32_t HideWhenMinimized = 0;
    int32_t SplashOnOff = 0;
    int32_t TipsOnOff = 0;
    int32_t ShowInTaskList = 0;
    int32_t ShrinkWindow = 0;
    int32_t CardLayout = 0;
    // Sounds
    int32_t SoundOnOff = 0;
    std::array<QString, SoundSlotCount> SoundPath;
    std::array<int32_t, SoundSlotCount> SoundEnabled{};
    // Extras: what the program does beyond its first versions; the first-run
    // values keep the original look and behaviour.
    int32_t ShowCardsLeft = 0;
    int32_t Deck = 54;
    int32_t FourColour = 0;
    int32_t ReserveEdge = 0;
    int32_t Opacity = 100;
    // The game followed and the user's seat, as indexes of GameWords() and SeatWords().
    int32_t Game = 0;
    int32_t MySeat = 2;
    int32_t ShowPlayPanel = 1;
    // A normal close keeps the hand for the next start too.
    int32_t KeepHand = 0;
    int32_t GlobalKeys = 1;
    int32_t KeepFocus = 0;
    // The table watched last: the game window's class and the trick area in
    // that window's own pixels (none while the class is empty).
    QString WatchClass;
    int32_t WatchLeft = 0;
    int32_t WatchTop = 0;
    int32_t WatchWidth = 0;
    int32_t WatchHeight = 0;
    // Each unplayed card shows the seat that surely holds it.
    int32_t ShowHolders = 0;
    // Skat shown with German-suited faces (Schafkopf always has them).
    int32_t GermanSuits = 0;

    bool operator==(const SettingValues &) const = default;
};

using SettingField = int32_t SettingValues::*;
using TextField = QString SettingValues::*;

// One stored setting: where it is kept, its first-run value, the value "Reset
// All Options" writes (none: the reset leaves it alone) and the values it may
// take. A number is a field of SettingValues or a sound slot's switch; a path is
// a sound slot's file, whose first-run and reset value is the slot's own file.
struct SettingDef {
    enum class Kind { Number, SoundSwitch, SoundPath, Text };

    QString section;
    QString key;
    Kind kind = Kind::Number;
    SettingField field = nullptr; // Number
    int slot = -1;                // SoundSwitch, SoundPath
    int32_t firstRun = 0;
    std::optional<int32_t> reset;
    bool resetPath = false;
    int32_t low = std::numeric_limits<int32_t>::min();
    int32_t high = std::numeric_limits<int32_t>::max();
    // The reset has always spelt this key its own way; the store matches keys
    // without regard to case, so both spellings name one entry.
    QString resetKey;
    // When not empty, the only values the setting takes.
    QList<int32_t> allowed;
    // When not empty, the setting is stored as one of these words, in any case; it holds the word's index.
    QStringList words;
    TextField text = nullptr; // Text

    bool is(SettingField number) const { return kind == Kind::Number && field == number; }
    bool is(TextField which) const { return kind == Kind::Text && text == which; }
};

// Every stored setting, once.
const QList<SettingDef> &SettingDefs();

// The default file of a sound slot.
QString DefaultSoundPath(int slot);

// The same operations against an explicit store (tests, tools). A number that
// is not a plain 32-bit decimal integer within its limits loads as its first-run value.
void LoadSettings(SettingsStore &store, SettingValues &values);
// Writes every setting, then commits. False, with a warning logged, when the store cannot be written.
bool SaveSettings(SettingsStore &store, const SettingValues &values);
// Writes the reset values, then commits.
bool ResetSettings(SettingsStore &store);

// A stored number as the table reads it: a plain 32-bit decimal integer, or none.
std::optional<int32_t> StoredInt(const QString &text);

// The program's settings while it runs. Every change is announced, so that
// whoever owns a behaviour follows its setting; the windows only write them.
class ProgramSettings : public QObject {
    Q_OBJECT

public:
    static ProgramSettings &instance();

    const SettingValues &values() const { return m_values; }

    void set(SettingField field, int32_t value);
    void setSoundSwitch(int slot, int32_t value);
    void setSoundPath(int slot, const QString &path);
    void setText(TextField field, const QString &text);
    // Takes over all values, announcing each one that differs.
    void replace(const SettingValues &values);

    // The user's store.
    void load();
    bool save();

    // "Reset All Options": the application starts again from the reset values.
    void requestReset() { emit resetRequested(); }

signals:
    // After every write of a setting, and for each setting a load or a replace changes.
    void changed(const SettingDef &setting);
    void resetRequested();

private:
    void announce(const std::function<bool(const SettingDef &)> &which);

    SettingValues m_values;
};

// Shorthands for the program's settings.
inline const SettingValues &Settings()
{
    return ProgramSettings::instance().values();
}
inline void SetSetting(SettingField field, int32_t value)
{
    ProgramSettings::instance().set(field, value);
}

void LoadSettings();
// False, with a warning logged, when the store cannot be written.
bool SaveSettings();
// Writes the reset values into the user's store.
bool ResetSettings();
