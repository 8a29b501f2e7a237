// source.mjs -- the Tiled map file the importer reads for a map open in Tiled, and the importer's options kept in the map's properties.
import { basename, dirname, join, readText } from "./files.mjs";

// Map properties named OptionPrefix + an option of wendrake-import's give
// that option: a true bool "wendrake-import.open-edges" gives --open-edges
// (false: nothing), an int, float, string or file "wendrake-import.fill" = 3
// gives --fill=3. Where Tiled keeps properties on the project (1.10.2 and
// newer), the project's count too, the map's over them.
export const OptionPrefix = "wendrake-import.";

// What the extension gives the importer itself.
const OwnOptions = ["output", "force", "help", "version"];

// The options as the importer's arguments, and what is wrong with any.
export function importOptions(map) {
    const properties = {};
    const project = tiled.project;
    if (project && typeof project.properties === "function") Object.assign(properties, project.properties());
    Object.assign(properties, map.properties());
    const args = [];
    const problems = [];
    for (const name of Object.keys(properties).sort()) {
        if (!name.startsWith(OptionPrefix)) continue;
        const option = name.slice(OptionPrefix.length);
        let value = properties[name];
        if (value !== null && typeof value === "object" && typeof value.url === "string") value = localFile(value.url);
        if (!/^[a-z][a-z0-9-]*$/.test(option)) {
            problems.push("the property \"" + name + "\" names no option of wendrake-import (options are lower case)");
        } else if (OwnOptions.indexOf(option) >= 0) {
            problems.push("the property \"" + name + "\" is left out: the extension gives --" + option + " itself");
        } else if (typeof value === "boolean") {
            if (value) args.push("--" + option);
        } else if (typeof value === "number" || typeof value === "string") {
            // --name=value: a value that starts with "-" stays a value.
            args.push("--" + option + "=" + String(value));
        } else {
            problems.push("the property \"" + name + "\" is neither true or false, a number, a text nor a file");
        }
    }
    return { args: args, problems: problems };
}

function localFile(url) {
    return url.startsWith("file://") ? decodeURIComponent(url.slice("file://".length)) : url;
}

// The map file `tiled --export-map FORMAT MAP TARGET` was given, as given
// (relative to the folder Tiled runs in): on the command line Tiled hands
// the format a map without its file name, so it is read from the command
// line itself (Linux's /proc), as the operand before TARGET. Null where that
// cannot be told.
function commandLineMap(target) {
    try {
        const words = readText("/proc/self/cmdline").split("\u0000");
        const at = words.lastIndexOf(target);
        if (at >= 2 && words.indexOf("--export-map") >= 0 && File.exists(words[at - 1])) return words[at - 1];
    } catch (error) {
        // No /proc: the map is written out instead.
    }
    return null;
}

// The Tiled map file for the importer to read, as {name, folder}: the
// importer runs in `folder` (null: where Tiled runs) and is given `name`, so
// that it names the map as it would run there by hand. That is the map's own
// file where what is on disk is what Tiled shows, else a copy of the map as
// Tiled holds it now, written by Tiled's own writer into `copies` under the
// map's own name (the importer names the map in what it says and in the
// world's record), so that a map imports saved or not. `target` is the
// command line's export target, for a map that has no file name; `shown` is
// the map as Tiled's window shows it, where `map` is a copy Tiled made of it
// (null where `map` is itself the one to go by). Returns {problem} where the
// copy cannot be written.
export function mapFile(map, shown, copies, target) {
    const asShown = shown || map;
    if (asShown.fileName !== "" && !asShown.modified && File.exists(asShown.fileName)) {
        return { name: basename(asShown.fileName), folder: dirname(asShown.fileName) };
    }
    const given = asShown.fileName === "" && target !== undefined ? commandLineMap(target) : null;
    if (given !== null && !asShown.modified) return { name: given, folder: null };
    const own = asShown.fileName !== "" ? asShown.fileName : given;
    let name = own !== null ? basename(own) : "untitled.tmx";
    const lower = name.toLowerCase();
    const json = lower.endsWith(".tmj") || lower.endsWith(".json");
    if (!json && !lower.endsWith(".tmx")) name += ".tmx";
    if (!File.exists(copies)) File.makePath(copies);
    const failed = tiled.mapFormat(json ? "json" : "tmx").write(map, join(copies, name));
    if (failed) return { problem: "cannot write the map for the importer to " + join(copies, name) + ": " + failed };
    return { name: name, folder: copies };
}

// Tilesets the map uses that have changes Tiled has not saved: the importer
// reads each tileset's file as it is on disk.
export function unsavedTilesets(map) {
    return map.tilesets.filter((t) => t.fileName !== "" && t.modified).map((t) => basename(t.fileName));
}
