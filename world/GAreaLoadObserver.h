// GAreaLoadObserver.h -- what GArea::Load decides, step by step, for a tool that wants to know (the game itself passes none).
#ifndef WENDRAKE_WORLD_GAREALOADOBSERVER_H
#define WENDRAKE_WORLD_GAREALOADOBSERVER_H

#include <SDL.h>

#include "world/GAreaReader.h"

class GMap;

// GArea::Load calls these in the order it takes its steps, each right after
// the decision it reports and before anything it names is freed; a step that
// ends the load is the last call. `reader` is the load's own reader: its
// ScanStart() and ScanEnd() say where in the area file the word or number
// just read lay. Every default does nothing.
//
// An observer that wants every problem at once (ReadOn) has the loader read
// on past a tileset or a map that fails the load, as far as the file can
// still be read: the load still fails, and AreaRead says so at the end. The
// game, passing no observer, always stops at the first failure.
class GAreaLoadObserver {
public:
    virtual ~GAreaLoadObserver() = default;

    // The area file could not be opened: the load fails.
    virtual void AreaFileMissing() {}

    // The tileset path: PathRead (`path` holds it), PathMissing (the file
    // names nothing) or PathTooLong (`path` holds its start). Anything but
    // PathRead fails the load.
    virtual void TilesetPathRead(const GAreaReader& /*reader*/, GAreaReader::PathResult /*result*/, const char* /*path*/) {}

    // The tileset `path` as GSurface::LoadImage gave it: `tileset` null when
    // it does not load; `accepted` false when it loaded but is narrower than
    // one cell. Either fails the load (read on, the area has no tileset).
    // The surface is the area's (or about to be freed): look, do not keep.
    virtual void TilesetLoaded(const char* /*path*/, const SDL_Surface* /*tileset*/, bool /*accepted*/) {}

    // Size: `read` false when no number stands there (the area keeps the Size
    // it had, which `value` then is); otherwise `value` as read, wide.
    // `accepted` false when it is outside what the game takes (the load
    // fails; a kept Size can be only when it was set by hand).
    virtual void SizeRead(const GAreaReader& /*reader*/, bool /*read*/, long long /*value*/, bool /*accepted*/) {}

    // Map `id` (row-major): its path, PathRead or PathReused (the last map
    // path again, the file having no more), or PathMissing / PathTooLong,
    // which fail the load.
    virtual void MapPathRead(const GAreaReader& /*reader*/, int /*id*/, GAreaReader::PathResult /*result*/, const char* /*path*/) {}

    // Map `id` loaded from `path` (`map` holds its tiles), or, with `map`
    // null, not opened: the load fails (read on, the area keeps an empty
    // map in its place).
    virtual void MapLoaded(int /*id*/, const char* /*path*/, const GMap* /*map*/) {}

    // Every map path read: `loaded` false when a step failed the load (and
    // ReadOn kept it reading). `reader` stands after the last path it read.
    virtual void AreaRead(const GAreaReader& /*reader*/, bool /*loaded*/) {}

    // Read on past a tileset or map that fails the load.
    virtual bool ReadOn() const { return false; }
};

#endif
