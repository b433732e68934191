#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

class SettingsStore;

inline constexpr int SoundSlotCount = 20;
inline constexpr int SoundEffectCount = 6;

// The version is part of the store's name, as it always was.
inline const QString SettingsAppName = QStringLiteral("Orvane Tallyboard v" ORVANE_VERSION_TEXT);

// The program-wide settings record. Fields carry the names of their stored keys.
struct SettingsTable {
    // FormSettings
    int32_t FrmMainTop = 0;
    int32_t FrmMainLeft = 0;
    int32_t FrmMainHeight = 0;
    int32_t FrmMainWidth = 0;
    int32_t FrmMainCentered = 0;
    int32_t FrmMainBackStyle = 0;
    int32_t FrmMainOntop = 0;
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

    bool operator==(const SettingsTable &) const = default;
};

// The one table the whole program reads and writes.
SettingsTable &Settings();

// Key names and default paths of the sound slots.
QString SoundPathKey(int slot);
QString SoundEnabledKey(int slot);
QString DefaultSoundPath(int slot);

void LoadSettings();
// False, with a warning logged, when the store cannot be written.
bool SaveSettings();
void ResetSettings();

// The same operations against an explicit store (tests, tools).
void LoadSettings(SettingsStore &store, SettingsTable &table);
bool SaveSettings(SettingsStore &store, const SettingsTable &table);
bool ResetSettings(SettingsStore &store);

// A stored number as the table reads it: a plain 32-bit decimal integer, or none.
std::optional<int32_t> StoredInt(const QString &text);
