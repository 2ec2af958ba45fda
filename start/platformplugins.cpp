// Reads the names of Qt's platform plugins from their metadata, which Qt keeps in each plugin
// file and reads without loading it: a name no plugin has ends Qt's start in an abort.
#include "start/platformplugins.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QPluginLoader>
#include <QStringList>
#include <cstdlib>
#include <vector>
#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace start {

namespace {

// The program's folder, before Qt's application object can tell it.
QString programFolder()
{
#ifdef Q_OS_WIN
    std::vector<wchar_t> path(32768); // the longest path Windows has
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    return QFileInfo(QString::fromWCharArray(path.data(), static_cast<int>(length)))
        .canonicalPath();
#else
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
#endif
}

QStringList foldersToSearch(const std::string& pluginFolder)
{
    QStringList folders;
    const QString given = pluginFolder.empty() ? qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH")
                                               : QString::fromStdString(pluginFolder);
    if (!given.isEmpty())
        folders << given;
    const QStringList libraryPaths
        = qEnvironmentVariable("QT_PLUGIN_PATH").split(QDir::listSeparator(), Qt::SkipEmptyParts);
    for (const QString& path : libraryPaths)
        folders << path + QStringLiteral("/platforms");
    folders << QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms");
    folders << programFolder() + QStringLiteral("/platforms");
    return folders;
}

} // namespace

std::vector<std::string> platformsQtHas(const std::string& pluginFolder)
{
    std::vector<std::string> names;
    for (const QString& folder : foldersToSearch(pluginFolder)) {
        const QDir dir(folder);
        for (const QString& file : dir.entryList(QDir::Files)) {
            QPluginLoader plugin(dir.filePath(file));
            const QJsonArray keys = plugin.metaData()
                                        .value(QStringLiteral("MetaData"))
                                        .toObject()
                                        .value(QStringLiteral("Keys"))
                                        .toArray();
            for (const auto& key : keys)
                names.push_back(key.toString().toLower().toStdString());
        }
    }
    return names;
}

} // namespace start
