// tools.mjs -- where the game's programs are (the extension's setting, beside the extension, the PATH) and running one to its end.
import { basename, env, join, onWindows, readText, writeText } from "./files.mjs";

// The programs the extension runs: every rule about maps and worlds is theirs.
export const Import = "wendrake-import";
export const Check = "wendrake-check";
export const Launcher = "wendrake";

// The extension's one setting, the folder of the map tools, in its own folder
// of Tiled's configuration (`wendrake --install-tiled-extension` writes it).
const SettingsName = "settings.json";

export class Tools {
    // `extensionFolder`: where the extension's files are.
    constructor(extensionFolder) {
        this.extensionFolder = extensionFolder;
        this.settingsFile = join(extensionFolder, SettingsName);
    }

    // The folder the map maker chose ("" where none is set).
    setting() {
        if (!File.exists(this.settingsFile)) return "";
        try {
            const folder = JSON.parse(readText(this.settingsFile)).tools;
            return typeof folder === "string" ? folder : "";
        } catch (error) {
            return "";
        }
    }

    setSetting(folder) {
        writeText(this.settingsFile, JSON.stringify({ tools: folder }) + "\n");
    }

    // The folders looked in for `program`, in order. The launcher lives in
    // games/ beside the tools' bin/ (an installation: PREFIX/bin and
    // PREFIX/games; a build folder: build/ and build/games/), and never in
    // the folder itself first, since a build folder's own `wendrake` is the
    // game, which takes no folder.
    folders(program) {
        const near = (folder) =>
            program === Launcher ? [join(folder, "games"), join(folder, "..", "games"), folder] : [folder];
        const list = [];
        const chosen = this.setting();
        if (chosen !== "") list.push(...near(chosen));
        // Beside the extension where it was installed with the game:
        // PREFIX/share/games/wendrake/tiled, a zip's folder, or the
        // repository's tiled/ beside a build in build/.
        const here = this.extensionFolder;
        list.push(...near(join(here, "..", "..", "..", "bin")), ...near(join(here, "..")), ...near(join(here, "..", "build")));
        const path = env("PATH");
        if (path !== "") list.push(...path.split(onWindows ? ";" : ":").filter((p) => p !== ""));
        return list;
    }

    // The program's path, or null.
    find(program) {
        const name = onWindows ? program + ".exe" : program;
        for (const folder of this.folders(program)) {
            const path = join(folder, name);
            if (File.exists(path)) return path;
        }
        return null;
    }

    // The paths of `programs`, or one sentence on what is missing and what to do.
    findAll(programs) {
        const found = {};
        const missing = [];
        for (const program of programs) {
            found[program] = this.find(program);
            if (found[program] === null) missing.push(program);
        }
        if (missing.length === 0) return { found: found, problem: null };
        const chosen = this.setting();
        return {
            found: found,
            problem:
                "cannot find " + missing.join(" and ") + " (looked " +
                (chosen !== "" ? "in the tools folder " + chosen + ", " : "") +
                "beside the extension and on the PATH): install the game (its package has the tools), or build " +
                "it (./run.sh), then run \"wendrake --install-tiled-extension\" from it; or choose the folder " +
                "of wendrake-import with Map > wendrake Tools Folder...",
        };
    }
}

// Runs `program` with `args` (no shell: each is one argument as it stands) in
// `folder`, to its end or `seconds` at most; its exit status (null when it
// could not run or did not end) and what it wrote.
export function run(program, args, folder, seconds) {
    const process = new Process();
    if (folder) process.workingDirectory = folder;
    process.start(program, args);
    const ended = process.waitForFinished(seconds * 1000);
    if (!ended) process.kill();
    return {
        status: ended ? process.exitCode : null,
        out: process.readStdOut(),
        err: process.readStdErr(),
        name: basename(program),
    };
}

// Lines of `text`, without the empty last one.
export function lines(text) {
    const all = text.split(/\r?\n/);
    if (all.length > 0 && all[all.length - 1] === "") all.pop();
    return all;
}
