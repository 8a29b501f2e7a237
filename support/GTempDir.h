// GTempDir.h -- a private temporary folder that is removed, with everything in it, when it goes.
#ifndef WENDRAKE_SUPPORT_GTEMPDIR_H
#define WENDRAKE_SUPPORT_GTEMPDIR_H

#include <string>

class GTempDir {
public:
    // A fresh folder named `prefix`-XXXXXX (mkdtemp: only this user may
    // enter it) under `under`, or under Base() when `under` is empty. Path()
    // is empty when it could not be made.
    explicit GTempDir(const std::string& prefix = "wendrake", const std::string& under = "");
    ~GTempDir();
    GTempDir(const GTempDir&) = delete;
    GTempDir& operator=(const GTempDir&) = delete;

    // Where temporary folders go by default: $TMPDIR, else /tmp (on
    // Windows, the user's temporary folder).
    static std::string Base();

    const std::string& Path() const { return Dir; }
    std::string File(const std::string& name) const { return Dir + "/" + name; }

private:
    std::string Dir;
};

#endif
