/*
 * Finds and starts a program that shows system information. When the environment gives a registry,
 * it looks up MSINFO32 through two registry keys; otherwise it tries a fixed list of desktop tools
 * found on the PATH. Every file check, executable lookup and detached start goes through the
 * SysInfoEnvironment, so the search can run against any environment given. GetKeyValue turns a raw
 * registry value into text, and PlatformName describes the running system.
 */
#include "platform/desktop/sysinfo.h"
#include "model/text/stringtable.h"

#include <QSysInfo>
#include <QtEndian>

#ifdef Q_OS_WIN
#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

namespace {

const QString MsinfoKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO");
const QString MsinfoLocationKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location");

#ifdef Q_OS_WIN
class WindowsRegistryReader : public RegistryReader {
public:
    bool query(RegistryRoot root, const QString &keyPath, const QString &valueName, QByteArray &data,
               int &type) override
    {
        HKEY key = nullptr;
        const QByteArray path = keyPath.toLocal8Bit();
        // Predefined keys are sign-extended 32-bit values (HKEY_LOCAL_MACHINE and the others).
        const HKEY rootKey = reinterpret_cast<HKEY>(static_cast<LONG_PTR>(static_cast<LONG>(root)));
        if (RegOpenKeyExA(rootKey, path.constData(), 0, 0x2003F, &key) != ERROR_SUCCESS)
            return false;
        // The value is read into a buffer of RegistryValueBytes; a larger value makes the query
        // fail, and the method returns false.
        QByteArray buffer(RegistryValueBytes, '\0');
        DWORD size = RegistryValueBytes;
        DWORD valueType = 0;
        const QByteArray name = valueName.toLocal8Bit();
        const LONG rc = RegQueryValueExA(key, name.constData(), nullptr, &valueType,
                                         reinterpret_cast<BYTE *>(buffer.data()), &size);
        RegCloseKey(key);
        if (rc != ERROR_SUCCESS)
            return false;
        // size now holds the number of bytes actually written, so the buffer is cut to them.
        data = buffer.left(size);
        type = static_cast<int>(valueType);
        return true;
    }
};
#endif

bool TryStart(SysInfoEnvironment &env, const QString &program, const QStringList &arguments = {})
{
    // An empty program counts as not found, without asking the environment.
    return !program.isEmpty() && env.startDetached(program, arguments);
}

bool StartFromRegistry(SysInfoEnvironment &env, RegistryReader &registry)
{
    QString path;
    if (GetKeyValue(registry, HKeyLocalMachine, MsinfoKey, QStringLiteral("PATH"), path))
        return TryStart(env, path); // started even when no file is there: the start itself then fails
    // This fallback gives a folder, so the full file path is checked before starting, unlike the
    // PATH value above.
    if (GetKeyValue(registry, HKeyLocalMachine, MsinfoLocationKey, QStringLiteral("MSINFO"), path)) {
        path += QStringLiteral("\\MSINFO32.EXE");
        if (env.fileExists(path))
            return TryStart(env, path);
    }
    return false;
}

bool StartFromPath(SysInfoEnvironment &env)
{
    // Only the first candidate found on the PATH is tried; if its start fails, the remaining ones
    // are not attempted.
    for (const SysInfoCommand &candidate : SysInfoCandidates()) {
        const QString program = env.findExecutable(candidate.program);
        if (!program.isEmpty())
            return TryStart(env, program, candidate.arguments);
    }
    return false;
}

} // namespace

std::unique_ptr<RegistryReader> CreateSystemRegistryReader()
{
#ifdef Q_OS_WIN
    return std::make_unique<WindowsRegistryReader>();
#else
    return nullptr;
#endif
}

bool GetKeyValue(RegistryReader &reader, RegistryRoot root, const QString &keyPath, const QString &valueName,
                 QString &value)
{
    QByteArray data;
    int type = 0;
    // A failed query or an oversized value clears the output and returns false.
    if (!reader.query(root, keyPath, valueName, data, type) || data.size() > RegistryValueBytes) {
        value.clear();
        return false;
    }
    if (type == RegSz) {
        // A string ends at its first zero byte; when there is none, all the data is used.
        const qsizetype end = data.indexOf('\0');
        value = QString::fromLocal8Bit(end < 0 ? data : data.left(end));
    } else if (type == RegDword) {
        // The number from all four bytes; a zero byte inside it is part of the number.
        QByteArray bytes = data.left(4);
        bytes.append(4 - bytes.size(), '\0');
        const quint32 number = qFromLittleEndian<quint32>(bytes.constData());
        // For example, bytes 1A 00 00 00 give 26, written as &h1A in upper-case digits with no
        // leading zeros.
        value = QStringLiteral("&h") + QString::number(number, 16).toUpper();
    }
    return true;
}

QList<SysInfoCommand> SysInfoCandidates()
{
#if defined(Q_OS_MACOS)
    // On macOS the profiler is opened by its bundle identifier through open -b.
    return {{QStringLiteral("open"), {QStringLiteral("-b"), QStringLiteral("com.apple.SystemProfiler")}}};
#else
    return {
        {QStringLiteral("kinfocenter"), {}},          // KDE
        {QStringLiteral("hardinfo"), {}},             // desktop-neutral system profiler
        {QStringLiteral("gnome-system-monitor"), {}}, // GNOME
        {QStringLiteral("mate-system-monitor"), {}},  // MATE
        {QStringLiteral("xfce4-taskmanager"), {}},    // Xfce
        {QStringLiteral("lxtask"), {}},               // LXDE
    };
#endif
}

bool LaunchSysInfo(SysInfoEnvironment &environment)
{
    RegistryReader *registry = environment.registry();
    // With a registry only the registry lookup runs; the PATH list is not tried, even when the
    // registry finds nothing.
    return registry ? StartFromRegistry(environment, *registry) : StartFromPath(environment);
}

QString PlatformName()
{
#ifdef Q_OS_WIN
    return ResString(TextId::PlatformNames);
#else
    // Capitalises the first letter of the kernel type, so linux becomes Linux, then joins it with
    // the product name and kernel version.
    QString kernel = QSysInfo::kernelType();
    if (!kernel.isEmpty())
        kernel[0] = kernel[0].toUpper();
    return QStringLiteral("%1, %2 %3").arg(QSysInfo::prettyProductName(), kernel, QSysInfo::kernelVersion());
#endif
}
