// report.mjs -- what the tools said, as Tiled shows it: the Issues panel (errors as errors, with a jump to the layer and tile) in the window, the output on the command line, and the extension's log.
import { appendText, join, writeText } from "./files.mjs";

// The log of the last run, in the extension's cache folder: every line the
// run gave Tiled, and each jump to a place, with what Tiled then showed.
const LogName = "log.txt";

export class Report {
    // `window`: whether Tiled runs with its window (else from the command
    // line, where only print() reaches the output); `cache`: the extension's
    // cache folder (null: no log).
    constructor(window, cache) {
        this.window = window;
        this.log = cache ? join(cache, LogName) : null;
        this.lines = [];  // "level: text", as the log has them
    }

    // A finding (level "error" or "warning"); `jump`, where there is one,
    // goes to its place when the entry is activated in the Issues panel. On
    // the command line it is printed after its level, as the checker does.
    finding(level, text, jump) {
        this.say(level, text, jump, level + ": " + text);
    }

    // A line a tool printed, as it stands (it names the tool and the file
    // itself), at `level`: "error", "warning" or "note" (the Console only).
    line(level, text) {
        this.say(level, text, null, text);
    }

    say(level, text, jump, printed) {
        this.lines.push(level + ": " + text);
        if (!this.window) {
            print(printed);
        } else if (level === "note") {
            tiled.log(text);
        } else {
            const activated = jump ? () => this.jumped(jump()) : undefined;
            if (level === "error") tiled.error(text, activated);
            else tiled.warn(text, activated);
        }
    }

    // The run's lines, into the log.
    finish() {
        if (this.log === null) return;
        try {
            writeText(this.log, this.lines.map((l) => l + "\n").join(""));
        } catch (error) {
            // A log that cannot be written costs nothing the map maker sees.
        }
    }

    jumped(shown) {
        if (this.log === null || !shown) return;
        try {
            appendText(this.log, "jump: " + shown + "\n");
        } catch (error) {
            // As above.
        }
    }
}

// The layer named `name`, in groups too, top-most first as Tiled lists them.
function findLayer(layers, name) {
    for (let i = layers.length - 1; i >= 0; i--) {
        const layer = layers[i];
        if (layer.name === name) return layer;
        if (layer.isGroupLayer) {
            const inner = findLayer(layer.layers, name);
            if (inner) return inner;
        }
    }
    return null;
}

// A jump to tile (x, y) of `map` (Tiled's tiles, from its top-left) and its
// layer `layerName` (null: keep the current one): the map comes to the
// front, the layer becomes the current one, the tile is selected and the
// view centred on it. Returns what Tiled then shows, for the log.
export function jumpTo(map, place) {
    return () => {
        if (tiled.openAssets.indexOf(map) < 0) return null;  // closed since
        tiled.activeAsset = map;
        const layer = place.layer === null ? null : findLayer(map.layers, place.layer);
        if (layer) {
            map.currentLayer = layer;
            map.selectedLayers = [layer];
        }
        map.selectedArea.set(Qt.rect(place.x, place.y, 1, 1));
        const view = tiled.mapEditor.currentMapView;
        if (view) view.centerOn((place.x + 0.5) * map.tileWidth, (place.y + 0.5) * map.tileHeight);
        const selected = map.selectedArea.boundingRect;
        return (
            "layer \"" + (map.currentLayer ? map.currentLayer.name : "") + "\", tile (" + selected.x + ", " +
            selected.y + ") selected"
        );
    };
}
