#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

// Finding and starting the system's own system-information program.

// Registry roots and value types, as the registry numbers them.
using RegistryRoot = quint32;
inline constexpr RegistryRoot HKeyLocalMachine = 0x80000002;
inline constexpr int RegSz = 1;
inline constexpr int RegDword = 4;
// The value buffer; a larger value is a failed read.
inline constexpr int RegistryValueBytes = 1024;

class RegistryReader {
public:
    virtual ~RegistryReader() = default;
    // Opens the key (access 0x2003F), reads one value's raw bytes and type, and
    // closes the key. False when the key or the value cannot be read.
    virtual bool query(RegistryRoot root, const QString &keyPath, const QString &valueName, QByteArray &data,
                       int &type) = 0;
};

// The system's registry on Windows; null elsewhere.
std::unique_ptr<RegistryReader> CreateSystemRegistryReader();

// Reads one registry value as text: a string up to its first zero byte, a
// 32-bit number as "&h" and upper-case hex digits. A value of another type
// leaves value as it was. On a failed read value becomes empty and the
// result is false.
bool GetKeyValue(RegistryReader &reader, RegistryRoot root, const QString &keyPath, const QString &valueName,
                 QString &value);

// A program, and its arguments, that shows the system's information.
struct SysInfoCommand {
    QString program;
    QStringList arguments;
    bool operator==(const SysInfoCommand &) const = default;
};

// Where the registry is missing, the desktop's own programs tried in order:
// information centres first, then system monitors.
QList<SysInfoCommand> SysInfoCandidates();

// What StartSysInfo needs from the system; tests put a stand-in in its place.
class SysInfoEnvironment {
public:
    virtual ~SysInfoEnvironment() = default;
    // Null on a platform without a registry: the candidates are looked up instead.
    virtual RegistryReader *registry() = 0;
    virtual bool fileExists(const QString &path) = 0;
    // The full path of a program on the PATH; empty when there is none.
    virtual QString findExecutable(const QString &name) = 0;
    // Starts a separate process without waiting for it; never through a shell.
    virtual bool startDetached(const QString &program, const QStringList &arguments) = 0;
};

// Finds and starts the system-information program: on a system with a
// registry where the registry says, elsewhere the first candidate on the
// PATH. False when none was found or it could not be started.
bool LaunchSysInfo(SysInfoEnvironment &environment);

// The platform the program runs on, as the splash screen names it: on Windows
// the string table's text, elsewhere the system's own name and its kernel
// ("Debian GNU/Linux 12 (bookworm), Linux 6.1.0-18-amd64").
QString PlatformName();
