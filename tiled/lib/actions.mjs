// actions.mjs -- the Map menu's "Play in wendrake" (F5), "Check in wendrake" (Shift+F5) and "wendrake Tools Folder...": the open map, saved or not, imported into a world of the extension's own and checked, then played in one wendrake window.
import { join } from "./files.mjs";
import { Report } from "./report.mjs";
import { check, importInto } from "./steps.mjs";
import { Check, Import, Launcher, lines } from "./tools.mjs";

// How long a game just started is watched for a start that fails at once
// (no display, say), in ms; Tiled waits that long.
const StartWatch = 1000;

// The game playing now: its launcher's process, kept so that the next F5
// replaces it (one window, never many) and so that it is not collected
// (which would end it).
let game = null;

// The launcher's complaint where the game it ran ended with an error.
function tellEnd(report, process) {
    if (process.exitCode === 0) return;
    const said = lines(process.readStdErr());
    for (const text of said) report.line("error", text);
    if (said.length === 0) report.line("error", "wendrake ended with status " + process.exitCode);
}

// Stops the game playing now, if it still plays: SIGTERM, which the
// launcher passes on, and the game quits as its window's close button makes
// it. (A game that has ended already is left as it is: Tiled's Process
// cannot tell it from one that runs, and stopping it does nothing.)
function stopGame() {
    if (game === null) return;
    const old = game;
    game = null;
    old.terminate();
    if (!old.waitForFinished(5000)) old.kill();
}

// The map the actions work on: the open map, or a note that there is none.
function openMap(report) {
    const asset = tiled.activeAsset;
    if (asset && asset.isTileMap) return asset;
    report.line("error", "wendrake: open a map first (a tileset cannot be played)");
    return null;
}

// Import the open map into the cache's folder `name` and check it; the
// checker's path, the map and the world when the world imported.
function importAndCheck(report, tools, cache, name) {
    const map = openMap(report);
    if (map === null) return null;
    const programs = tools.findAll(name === "play" ? [Import, Check, Launcher] : [Import, Check]);
    if (programs.problem) {
        report.line("error", "wendrake: " + programs.problem);
        return null;
    }
    const world = join(cache, name);
    if (!importInto(report, programs.found[Import], map, null, world, true, join(cache, "map"))) return null;
    const errors = check(report, programs.found[Check], world, map);
    return { programs: programs, world: world, errors: errors };
}

// Runs `body(report, cache)` with a report that goes to the Issues panel
// and the extension's log.
function withReport(cacheFolder, body) {
    return () => {
        let cache = null;
        try {
            cache = cacheFolder();
        } catch (error) {
            tiled.error("wendrake: " + error.message, undefined);
            return;
        }
        const report = new Report(true, cache);
        try {
            body(report, cache);
        } catch (error) {
            report.line("error", "wendrake: " + error.message);
        } finally {
            report.finish();
        }
    };
}

function play(report, tools, cache) {
    const done = importAndCheck(report, tools, cache, "play");
    if (done === null) return;
    if (done.errors !== 0) {
        report.line("note", "wendrake: not played: the game would not start the world it made of the map");
        return;
    }
    stopGame();
    const launcher = new Process();
    launcher.workingDirectory = done.world;
    launcher.start(done.programs.found[Launcher], [done.world]);
    if (launcher.waitForFinished(StartWatch)) {
        tellEnd(report, launcher);
        return;
    }
    game = launcher;
    report.line("note", "wendrake: playing " + done.world + " (F5 again plays the map as it is then)");
}

function checkOnly(report, tools, cache) {
    importAndCheck(report, tools, cache, "check");
}

// Asks for the folder of wendrake-import and wendrake-check and keeps it as
// the extension's setting; "-" takes it away (the tools are then found
// beside the extension or on the PATH). Tiled's prompt gives "" both for
// Cancel and for nothing typed: either keeps the setting as it is.
function chooseTools(tools) {
    const answer = tiled.prompt(
        "The folder of wendrake-import and wendrake-check (- for none: find them beside the extension, or on the PATH):",
        tools.setting(),
        "wendrake Tools Folder"
    );
    const folder = String(answer === undefined || answer === null ? "" : answer).trim();
    if (folder === "") return;
    tools.setSetting(folder === "-" ? "" : folder);
    const found = tools.findAll([Import, Check, Launcher]);
    if (found.problem) tiled.warn("wendrake: " + found.problem, undefined);
    else tiled.log("wendrake: the tools are " + found.found[Import] + ", " + found.found[Check] + " and " + found.found[Launcher]);
}

export function registerActions(tools, cacheFolder) {
    const playAction = tiled.registerAction("WendrakePlay", withReport(cacheFolder, (report, cache) => play(report, tools, cache)));
    playAction.text = "Play in wendrake";
    playAction.shortcut = "F5";
    const checkAction = tiled.registerAction("WendrakeCheck", withReport(cacheFolder, (report, cache) => checkOnly(report, tools, cache)));
    checkAction.text = "Check in wendrake";
    checkAction.shortcut = "Shift+F5";
    const toolsAction = tiled.registerAction("WendrakeTools", () => chooseTools(tools));
    toolsAction.text = "wendrake Tools Folder...";
    tiled.extendMenu("Map", [
        { separator: true },
        { action: "WendrakePlay" },
        { action: "WendrakeCheck" },
        { action: "WendrakeTools" },
    ]);
}
