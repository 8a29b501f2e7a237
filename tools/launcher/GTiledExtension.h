// GTiledExtension.h -- puts the Tiled extension that came with the game into a user's Tiled extensions folder, pointed at the game's tools.
#ifndef WENDRAKE_TOOLS_LAUNCHER_GTILEDEXTENSION_H
#define WENDRAKE_TOOLS_LAUNCHER_GTILEDEXTENSION_H

#include <string>

// Tiled loads every folder of its extensions folder as an extension. The
// installed copy is FOLDER/wendrake: the files of the extension that came
// with the game, and a settings file naming the folder of the game's tools
// (wendrake-import, wendrake-check), which the extension runs. A copy rather
// than a link, so that it keeps working while the game is upgraded or
// removed; installing again replaces it whole.
class GTiledExtension {
public:
    static constexpr const char* FolderName = "wendrake";         ///< the extension's folder in Tiled's
    static constexpr const char* SettingsName = "settings.json";  ///< {"tools": FOLDER}, the extension's one setting

    // Tiled's folder of a user's extensions on this system:
    // $XDG_CONFIG_HOME/tiled/extensions, or $HOME/.config/tiled/extensions
    // where XDG_CONFIG_HOME is not set or not an absolute path (as Qt reads
    // it). Empty, with `why`, when neither says.
    static std::string UserFolder(const char* xdgConfigHome, const char* home, std::string& why);

    // Copies the folders and regular files under `source` into
    // `extensions`/FolderName (making `extensions` where it is missing) with
    // the settings naming `tools`. The new copy is made whole beside the old
    // one and then put in its place, so that Tiled finds one or the other,
    // never half of either; what an install killed half-way left is removed.
    // A FolderName that is anything but a folder (a link to the repository's
    // copy, say) is refused and left alone. False, with `why`, when nothing
    // was changed.
    static bool Install(const std::string& source, const std::string& extensions, const std::string& tools,
                        std::string& why);
};

#endif
