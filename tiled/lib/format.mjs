// format.mjs -- the map format "wendrake world": File > Export As... onto FOLDER/Maps/test.area (or tiled --export-map wendrake MAP FOLDER/Maps/test.area) makes FOLDER the world wendrake-import makes of the map.
import { absolute, basename, dirname, join, readText, writeText } from "./files.mjs";
import { Report } from "./report.mjs";
import { check, importInto } from "./steps.mjs";
import { Check, Import } from "./tools.mjs";

// The game reads its world from ./Maps/test.area in the folder it starts in.
const AreaInWorld = "Maps/test.area";

// The worlds the extension wrote from the command line, by folder, each with
// the time its area file then had: the command line replaces only those,
// and only while nobody else has rewritten them.
const WrittenName = "written.json";

function written(cache) {
    try {
        return JSON.parse(readText(join(cache, WrittenName)));
    } catch (error) {
        return {};
    }
}

function areaTime(folder) {
    return File.lastModified(join(folder, AreaInWorld)).getTime();
}

function remember(cache, folder) {
    const all = written(cache);
    all[folder] = areaTime(folder);
    writeText(join(cache, WrittenName), JSON.stringify(all, null, 1) + "\n");
}

// The map as Tiled's window shows it, where the map being exported is the
// one in front (File > Export As... exports that one), else null (the
// command line, which shows none). Tiled hands the format a map of its own,
// without the file name and the unsaved changes of the one shown.
function shownMap(map) {
    const shown = tiled.activeAsset;
    if (!shown || !shown.isTileMap) return null;
    const same = shown.width === map.width && shown.height === map.height && shown.layerCount === map.layerCount;
    return same ? shown : null;
}

export function registerWorldFormat(tools, cacheFolder) {
    tiled.registerMapFormat("wendrake", {
        name: "wendrake world",
        extension: "area",

        // Returns nothing when the world was written; otherwise the reason,
        // which Tiled shows (and on the command line makes it exit with 1).
        write(map, fileName) {
            const shown = shownMap(map);
            const window = tiled.openAssets.length > 0;
            let cache = null;
            try {
                cache = cacheFolder();
            } catch (error) {
                new Report(window, null).line("error", "wendrake: " + error.message);
                return "wendrake: " + error.message;
            }
            const report = new Report(window, cache);
            try {
                return exportWorld(report, tools, cache, map, shown, fileName);
            } catch (error) {
                report.line("error", "wendrake: " + error.message);
                return "wendrake: " + error.message;
            } finally {
                report.finish();
            }
        },
    });
}

// `map`: the map Tiled hands the format; `shown`: the same map as the
// window shows it (null on the command line).
function exportWorld(report, tools, cache, map, shown, fileName) {
    const window = report.window;
    const refuse = (text) => {
        report.line("error", text);
        return text;
    };
    const target = absolute(fileName);
    if (basename(target) !== basename(AreaInWorld) || basename(dirname(target)) !== dirname(AreaInWorld)) {
        return refuse(
            "wendrake: a world is exported as FOLDER/" + AreaInWorld + ", the file the game reads in the folder it " +
                "plays in, not as " + fileName
        );
    }
    const world = dirname(dirname(target));
    const programs = tools.findAll([Import, Check]);
    if (programs.problem) return refuse("wendrake: " + programs.problem);

    // Replacing a world: asked in the window; on the command line, only one
    // this extension wrote there and nobody has rewritten since.
    const replacing = File.exists(target);
    if (replacing) {
        if (window) {
            if (!tiled.confirm(world + " holds a world already. Replace it with this map's?", "wendrake world")) {
                report.line("note", "wendrake: the world in " + world + " was kept");
                return "wendrake: the world in " + world + " was kept";
            }
        } else if (written(cache)[world] !== areaTime(world)) {
            return refuse(
                "wendrake: " + world + " holds a world this extension did not write (or one changed since): it " +
                    "is left as it is; export into another folder, or remove " + join(world, "Maps") + " first"
            );
        }
    }
    if (!importInto(report, programs.found[Import], map, shown, world, replacing, join(cache, "map"), window ? undefined : fileName)) {
        // The importer wrote nothing; what it said is the reason.
        const first = report.lines.find((l) => l.startsWith("error: "));
        return first ? first.slice("error: ".length) : "wendrake-import refused the map";
    }
    remember(cache, world);
    check(report, programs.found[Check], world, shown);
    return undefined;
}
