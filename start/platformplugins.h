// The windowing platforms this Qt has a plugin for, read before Qt starts.
#pragma once

#include <string>
#include <vector>

namespace start {

// The platform names (in lower case) of the plugins Qt would look through: those in the
// folder given (as -platformpluginpath gives one) or named by QT_QPA_PLATFORM_PLUGIN_PATH,
// and the "platforms" folders of QT_PLUGIN_PATH, of Qt's installation and beside the program.
std::vector<std::string> platformsQtHas(const std::string& pluginFolder);

} // namespace start
