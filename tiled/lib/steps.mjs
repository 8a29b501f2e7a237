// steps.mjs -- the two steps every action takes: wendrake-import of the map into a world folder, and wendrake-check of that world, each told to a Report.
import { jumpTo } from "./report.mjs";
import { importOptions, mapFile, unsavedTilesets } from "./source.mjs";
import { lines, run } from "./tools.mjs";

// Longest a tool may run before the extension gives up on it, in seconds
// (Tiled waits for it; the importer takes well under a second for most maps).
const ToolSeconds = 300;

// The importer's status when it wrote the world but the player cannot move
// from its start; its last line says why and what would help most.
const WrittenButStuck = 3;

function couldNotRun(report, result) {
    report.line(
        "error",
        result.name + " did not end within " + ToolSeconds + " s, or could not be started" +
            (result.err !== "" ? ": " + lines(result.err)[0] : "")
    );
}

// Imports `map` into `world` with the importer at `importer`; `force`
// replaces the world the folder holds. Its warnings go to the Issues panel,
// its skipped parts and notes to the Console, and a refusal as an error: the
// importer's own lines, each as it printed it; a world written where the
// player cannot move gives the importer's last line (why, and the fix) as an
// error. `shown` and `target`: see mapFile. True when the world was written.
export function importInto(report, importer, map, shown, world, force, copies, target) {
    const options = importOptions(map);
    for (const problem of options.problems) report.line("error", "wendrake: " + problem);
    if (options.problems.length > 0) return false;
    const source = mapFile(map, shown, copies, target);
    if (source.problem) {
        report.line("error", "wendrake: " + source.problem);
        return false;
    }
    for (const name of unsavedTilesets(shown || map)) {
        report.line("warning", "wendrake: the tileset " + name + " has changes Tiled has not saved: the importer reads it as saved");
    }
    // "--" before the map: a map named like an option is still the map.
    const args = ["-o", world].concat(force ? ["--force"] : [], options.args, ["--", source.name]);
    const result = run(importer, args, source.folder, ToolSeconds);
    if (result.status === null) {
        couldNotRun(report, result);
        return false;
    }
    const written = result.status === 0 || result.status === WrittenButStuck;
    const said = "wendrake-import: " + source.name + ": ";
    for (const text of lines(result.err)) {
        if (text.startsWith(said + "warning: ")) report.line("warning", text);
        else if (text.startsWith(said + "skipped: ")) report.line("note", text);
        else if (!written) report.line("error", text);
        else report.line("note", text);
        // A usage error is one line, then the importer's help.
        if (result.status === 2) break;
    }
    const out = lines(result.out);
    out.forEach((text, at) => {
        report.line(result.status === WrittenButStuck && at === out.length - 1 ? "error" : "note", text);
    });
    return written;
}

// A finding as the Issues panel lists it: first where it is in the Tiled map
// (the tile and the layer that decided it, as the world's record says; the
// checker's file and line are in a world the map maker never opens), then
// what it says, then its code, the same as the checker's and the maker page's.
function entry(finding) {
    const t = finding.tiled;
    const where = t ? "tile (" + t.x + ", " + t.y + ")" + (t.layer !== null ? ", layer \"" + t.layer + "\"" : "") + ": " : "";
    return where + finding.text + " [" + finding.code + "]";
}

// Checks the world in `world` with the checker at `checker`: each finding
// into the Issues panel at its level, with its code, and a jump to its place
// in `map` (null: no jumps, as on the command line). Returns the number of
// errors, or -1 when the check itself failed.
export function check(report, checker, world, map) {
    const result = run(checker, ["--json", world], world, ToolSeconds);
    if (result.status === null) {
        couldNotRun(report, result);
        return -1;
    }
    let document = null;
    try {
        document = JSON.parse(result.out);
    } catch (error) {
        document = null;
    }
    if (document === null || !Array.isArray(document.findings)) {
        for (const text of lines(result.err)) report.line("error", text);
        if (result.err === "") report.line("error", "wendrake-check ended with status " + result.status + " and said nothing");
        return -1;
    }
    for (const finding of document.findings) {
        const jump = finding.tiled && map !== null ? jumpTo(map, finding.tiled) : null;
        report.finding(finding.severity === "error" ? "error" : "warning", entry(finding), jump);
    }
    report.line(
        "note",
        "wendrake-check: " + document.errors + (document.errors === 1 ? " error, " : " errors, ") + document.warnings +
            (document.warnings === 1 ? " warning" : " warnings")
    );
    return document.errors;
}
