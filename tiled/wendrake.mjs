// wendrake.mjs -- the wendrake extension for the Tiled map editor (1.8 and newer): export a world, play the open map with F5, check it with Shift+F5.
//
// Every rule about maps and worlds stays in the game's own programs, which
// the extension runs: wendrake-import makes the world, wendrake-check says
// what the game will do with it (as JSON, with each finding's place in the
// Tiled map), and the wendrake launcher plays it. The modules in lib/:
//   files.mjs    paths, text files, the extension's cache folder
//   tools.mjs    where the programs are, running one
//   source.mjs   the map file the importer reads, and its options from the map's properties
//   report.mjs   the Issues panel, the output, the log, jumps to a layer and tile
//   steps.mjs    importing a map into a world folder, and checking the world
//   format.mjs   the map format "wendrake world" (File > Export As...)
//   actions.mjs  Play in wendrake (F5), Check in wendrake (Shift+F5), the tools folder
import { cacheFolder, dirname } from "./lib/files.mjs";
import { Tools } from "./lib/tools.mjs";
import { registerWorldFormat } from "./lib/format.mjs";
import { registerActions } from "./lib/actions.mjs";

const tools = new Tools(dirname(__filename));
registerWorldFormat(tools, cacheFolder);
registerActions(tools, cacheFolder);
