// files.mjs -- paths, text files and the extension's own folders, on Tiled's File and TextFile.

// The environment Tiled was started with ("" where a name is not set).
export function env(name) {
    const value = new Process().getEnv(name);
    return value === undefined || value === null ? "" : String(value);
}

export const onWindows = tiled.platform === "windows";

export function isAbsolute(path) {
    return path.startsWith("/") || (onWindows && /^([A-Za-z]:)?[\\/]/.test(path));
}

// The parts joined by "/", with "." and "dir/.." taken out as written (not
// through links), as the game's launcher makes its paths.
export function join(...parts) {
    let joined = parts.filter((p) => p !== "").join("/");
    if (onWindows) joined = joined.replace(/\\/g, "/");
    const lead = joined.startsWith("/") ? "/" : "";
    const kept = [];
    for (const part of joined.split("/")) {
        if (part === "" || part === ".") continue;
        if (part === ".." && kept.length > 0 && kept[kept.length - 1] !== "..") kept.pop();
        else if (part !== ".." || lead === "") kept.push(part);
    }
    return lead + kept.join("/") || ".";
}

export function dirname(path) {
    const at = Math.max(path.lastIndexOf("/"), onWindows ? path.lastIndexOf("\\") : -1);
    if (at < 0) return ".";
    return at === 0 ? "/" : path.slice(0, at);
}

export function basename(path) {
    const at = Math.max(path.lastIndexOf("/"), onWindows ? path.lastIndexOf("\\") : -1);
    return path.slice(at + 1);
}

// `path` made absolute from the folder Tiled was started in (the command
// line's relative paths are relative to it).
export function absolute(path) {
    if (isAbsolute(path)) return path;
    const here = env("PWD");
    return here === "" ? path : join(here, path);
}

export function readText(path) {
    const file = new TextFile(path, TextFile.ReadOnly);
    try {
        return file.readAll();
    } finally {
        file.close();
    }
}

// Written whole or not at all: TextFile writes a temporary file beside
// `path` and renames it over `path` on commit.
export function writeText(path, text) {
    const file = new TextFile(path, TextFile.WriteOnly);
    file.write(text);
    file.commit();
}

export function appendText(path, text) {
    const file = new TextFile(path, TextFile.Append);
    try {
        file.write(text);
    } finally {
        file.close();
    }
}

// The extension's own folder of temporary worlds and records, private to the
// user: $XDG_CACHE_HOME/wendrake/tiled (~/.cache/wendrake/tiled), or the
// local application data on Windows. Made where it is missing.
export function cacheFolder() {
    let base = env("XDG_CACHE_HOME");
    if (!isAbsolute(base)) base = onWindows ? env("LOCALAPPDATA") : env("HOME") === "" ? "" : join(env("HOME"), ".cache");
    if (base === "") throw new Error("neither XDG_CACHE_HOME nor HOME is set: there is no folder for the temporary worlds");
    const folder = join(base, "wendrake", "tiled");
    if (!File.exists(folder)) File.makePath(folder);
    return folder;
}
