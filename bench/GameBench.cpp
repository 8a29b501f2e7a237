// GameBench.cpp -- the game's drawing, loading and whole frame measured beside the least the same work can cost.
//
// Everything runs on SDL's dummy video driver, on the game's own 640 x 480 x 32
// display, in generated worlds written to a temporary folder (see BenchWorld).
// View positions are view origins in world pixels: the world pixel shown at
// the display's top-left corner. After the runs a summary gives every figure
// as a ratio to its floor and checks it against the goal.
//
// Extra flag (besides Google Benchmark's own): --plot-data=FILE writes the
// drawing and loading cost per area size as a table for bench/plot.sh.

#include <benchmark/benchmark.h>
#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchWorld.h"
#include "bench/VisibleBlits.h"
#include "app/Wendrake.h"
#include "platform/GClock.h"
#include "platform/GDisplay.h"
#include "support/GCommandLine.h"
#include "support/GHeadless.h"
#include "support/GPixels.h"
#include "support/GTempDir.h"
#include "view/GCamera.h"
#include "world/GArea.h"
#include "world/GAreaLoadObserver.h"

namespace {

constexpr int AreaSizes[] = {1, 4, 16, 64};  // maps per side
constexpr int DrawWorldSize = 4;             // the world of the view-position and frame runs
constexpr Uint32 FrameMs = 16;               // simulated time per frame, ms

struct ViewPos {
    const char* Name;
    int Maps;  // how many maps the view touches
    int X, Y;  // view origin, world pixels
};

// Positions in the size-4 world whose view touches one, two and four maps.
const ViewPos ViewPositions[] = {
    {"maps:1", 1, 0, 0},
    {"maps:2", 2, 320, 0},
    {"maps:4", 4, 320, 320},
};

std::string TempRoot;
std::map<int, std::string> WorldDirs;  // area size -> world folder
std::map<int, std::unique_ptr<GArea>> Areas;
SDL_Surface* Display = nullptr;
Wendrake* Game = nullptr;

std::string WorldDir(int size) { return WorldDirs.at(size); }

void ChangeDir(const std::string& dir) {
    if (chdir(dir.c_str()) != 0) {
        std::fprintf(stderr, "wendrake_bench: cannot enter %s\n", dir.c_str());
        std::exit(1);
    }
}

// ---- the floor: the same tiles blitted by bare SDL calls ----

void RunFloor(benchmark::State& state, SDL_Surface* tileset, const std::vector<Blit>& blits) {
    for (auto _ : state) {
        for (const Blit& B : blits) {
            SDL_Rect Src = B.Src;  // SDL writes the clipped rectangles back
            SDL_Rect Dst = B.Dst;
            SDL_BlitSurface(tileset, &Src, Display, &Dst);
        }
        benchmark::ClobberMemory();
    }
    state.counters["blits"] = static_cast<double>(blits.size());
}

// ---- one frame's drawing at views touching one, two and four maps ----

void RegisterViewBenchmarks() {
    for (const ViewPos& P : ViewPositions) {
        benchmark::RegisterBenchmark((std::string("Draw/game/") + P.Name).c_str(),
                                     [P](benchmark::State& state) {
                                         GArea& Area = *Areas.at(DrawWorldSize);
                                         for (auto _ : state) {
                                             Area.Render(Display, -P.X, -P.Y);
                                             benchmark::ClobberMemory();
                                         }
                                     });
        benchmark::RegisterBenchmark((std::string("Draw/floor/") + P.Name).c_str(),
                                     [P](benchmark::State& state) {
                                         GArea& Area = *Areas.at(DrawWorldSize);
                                         RunFloor(state, Area.Tileset, VisibleBlits(Area, P.X, P.Y));
                                     });
    }
    // The pixel-bandwidth limit: every display pixel written once, by one blit.
    benchmark::RegisterBenchmark("Draw/fullscreen", [](benchmark::State& state) {
        SDL_Surface* Full = GPixels::MakeDisplaySurface(GDisplay::Width, GDisplay::Height, 0x285A1E);
        for (auto _ : state) {
            SDL_Rect Dst = {0, 0, 0, 0};
            SDL_BlitSurface(Full, nullptr, Display, &Dst);
            benchmark::ClobberMemory();
        }
        SDL_FreeSurface(Full);
    });
}

// ---- drawing across area sizes ----

// Up to 64 maps spread over the world (every row alike, the columns
// scattered); the view stands on a different one each frame, at the map's
// top-left, so a large world is drawn from maps that are not in the cache, as
// a player crossing it would see them.
std::vector<ViewPos> TourOf(int size) {
    std::vector<ViewPos> Tour;
    const int Stops = std::min(size * size, 64);
    for (int I = 0; I < Stops; I++) {
        const int Row = I * size / Stops;
        const int Col = (I * 37) % size;
        Tour.push_back({"", 1, Col * MapPixels, Row * MapPixels});
    }
    return Tour;
}

void RegisterSizeBenchmarks() {
    for (int Size : AreaSizes) {
        benchmark::RegisterBenchmark(("Draw/size:" + std::to_string(Size)).c_str(),
                                     [Size](benchmark::State& state) {
                                         GArea& Area = *Areas.at(Size);
                                         const std::vector<ViewPos> Tour = TourOf(Size);
                                         size_t Stop = 0;
                                         for (auto _ : state) {
                                             const ViewPos& P = Tour[Stop];
                                             Area.Render(Display, -P.X, -P.Y);
                                             benchmark::ClobberMemory();
                                             if (++Stop == Tour.size()) Stop = 0;
                                         }
                                     });
    }
}

// ---- loading ----

// An observer that is told every step and does nothing with it.
GAreaLoadObserver Watcher;

void RegisterLoadBenchmarks() {
    benchmark::RegisterBenchmark("Load/map", [](benchmark::State& state) {
        ChangeDir(WorldDir(1));
        const std::string FirstMap = BenchWorld::FirstMap();
        GMap Map;
        for (auto _ : state) {
            Map.Load(FirstMap.c_str());
            benchmark::DoNotOptimize(Map.Tiles.data());
        }
        state.SetItemsProcessed(state.iterations() * MapTiles * MapTiles);
    });
    // The sizes without an observer, as the game loads; and the 16 x 16 world
    // once more with an observer that does nothing, beside its plain load:
    // the whole cost of being watched, which the game (passing none) never pays.
    std::vector<std::pair<std::string, int>> Loads;
    for (int Size : AreaSizes) Loads.push_back({"Load/area/size:" + std::to_string(Size), Size});
    Loads.push_back({"Load/area/observed/size:16", -16});
    for (const auto& [Name, Signed] : Loads) {
        const int Size = Signed < 0 ? -Signed : Signed;
        GAreaLoadObserver* Observer = Signed < 0 ? &Watcher : nullptr;
        benchmark::RegisterBenchmark(Name.c_str(),
                                     [Size, Observer](benchmark::State& state) {
                                         ChangeDir(WorldDir(Size));
                                         GArea Area;
                                         for (auto _ : state) {
                                             if (!Area.Load("./Maps/test.area", Observer)) {
                                                 state.SkipWithError("the area did not load");
                                                 break;
                                             }
                                             state.PauseTiming();
                                             Area.Cleanup();
                                             state.ResumeTiming();
                                         }
                                         Area.Cleanup();
                                         state.SetItemsProcessed(state.iterations() * Size * Size *
                                                                 MapTiles * MapTiles);
                                         state.counters["maps"] = Size * Size;
                                     })
            ->Unit(benchmark::kMillisecond)
            ->ComputeStatistics("min", [](const std::vector<double>& v) {
                return *std::min_element(v.begin(), v.end());
            });
    }
}

// ---- a whole frame as the game runs it ----

void PushKey(SDLKey key) {
    SDL_Event Event;
    std::memset(&Event, 0, sizeof Event);
    Event.type = SDL_KEYDOWN;
    Event.key.type = SDL_KEYDOWN;
    Event.key.state = SDL_PRESSED;
    Event.key.keysym.sym = key;
    SDL_PushEvent(&Event);
}

// One pass of the game's loop, with the clock stepped by hand. A key-down
// for the right arrow arrives every frame, as key repeat would send it.
void GameFrame() {
    PushKey(SDLK_RIGHT);
    GClock::Advance(FrameMs);
    Game->RunFrame();
}

// Start the game in the size-4 world and walk the player right and down until
// it stands pressed into the walls of map 0's bottom-right corner.
bool StartGame(ViewPos& corner) {
    ChangeDir(WorldDir(DrawWorldSize));
    GClock::Set(1000);
    Game = new Wendrake();
    if (!Game->Init()) return false;
    PushKey(SDLK_DOWN);
    float LastX = -1, LastY = -1;
    int Still = 0;
    for (int Frame = 0; Frame < 10000 && Still < 20; Frame++) {
        GameFrame();
        Still = (Game->Player.X == LastX && Game->Player.Y == LastY) ? Still + 1 : 0;
        LastX = Game->Player.X;
        LastY = Game->Player.Y;
    }
    if (Still < 20) return false;
    corner = {"corner", 4, static_cast<int>(theCamera.GetRawX()), static_cast<int>(theCamera.GetRawY())};
    return true;
}

void RegisterFrameBenchmarks(const ViewPos& corner) {
    benchmark::RegisterBenchmark("Frame/game", [](benchmark::State& state) {
        for (auto _ : state) {
            GameFrame();
            benchmark::ClobberMemory();
        }
        state.counters["player_x"] = Game->Player.X;
        state.counters["player_y"] = Game->Player.Y;
    });
    benchmark::RegisterBenchmark("Frame/floor", [corner](benchmark::State& state) {
        RunFloor(state, theArea.Tileset, VisibleBlits(theArea, corner.X, corner.Y));
        state.counters["view_x"] = corner.X;
        state.counters["view_y"] = corner.Y;
    });
}

// ---- the summary ----

// The console reporter, which also keeps each benchmark's CPU time per
// iteration: the aggregates when the runs were repeated, else the runs.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    explicit SummaryReporter(OutputOptions options) : ConsoleReporter(options) {}

    void ReportRuns(const std::vector<Run>& reports) override {
        for (const Run& R : reports) {
            if (R.error_occurred) continue;
            const double PerIteration = R.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(R.time_unit);
            if (R.run_type == Run::RT_Iteration) {
                Seconds[R.run_name.str()].push_back(PerIteration);
            } else {
                Aggregates[R.run_name.str()][R.aggregate_name] = PerIteration;
            }
        }
        ConsoleReporter::ReportRuns(reports);
    }

    bool RanNothing() const { return Seconds.empty() && Aggregates.empty(); }

    // Seconds per iteration, the median of the repetitions; 0 when the
    // benchmark did not run.
    double Median(const std::string& name) const {
        return Statistic(name, "median", [](std::vector<double> V) {
            std::sort(V.begin(), V.end());
            const size_t N = V.size();
            return N % 2 ? V[N / 2] : (V[N / 2 - 1] + V[N / 2]) / 2;
        });
    }

    // The fastest repetition (for the benchmarks that compute "min").
    double Fastest(const std::string& name) const {
        return Statistic(name, "min", [](std::vector<double> V) { return *std::min_element(V.begin(), V.end()); });
    }

private:
    template <typename Compute>
    double Statistic(const std::string& name, const std::string& aggregate, Compute compute) const {
        auto Known = Aggregates.find(name);
        if (Known != Aggregates.end() && Known->second.count(aggregate)) return Known->second.at(aggregate);
        auto It = Seconds.find(name);
        if (It == Seconds.end() || It->second.empty()) return 0;
        return compute(It->second);
    }

    std::map<std::string, std::vector<double>> Seconds;
    std::map<std::string, std::map<std::string, double>> Aggregates;
};

double Ratio(double a, double b) { return b > 0 ? a / b : 0; }

const char* Verdict(bool ok) { return ok ? "ok" : "MISSED"; }

// Prints every figure against its goal; whether all goals were met.
bool PrintSummary(const SummaryReporter& r, const std::string& plotData) {
    std::printf("\n== wendrake: figures against their floors (CPU time, median of the repetitions) ==\n");
    std::printf("%-28s %12s %12s %12s %10s\n", "drawing, size-4 world", "game us", "floor us",
                "fullscr us", "game/floor");
    const double Full = r.Median("Draw/fullscreen");
    for (const ViewPos& P : ViewPositions) {
        const double Game_ = r.Median(std::string("Draw/game/") + P.Name);
        const double Floor = r.Median(std::string("Draw/floor/") + P.Name);
        std::printf("  view touching %d map%-7s %12.1f %12.1f %12.1f %10.3f   fullscreen/floor %.3f\n",
                    P.Maps, P.Maps == 1 ? "" : "s", Game_ * 1e6, Floor * 1e6, Full * 1e6, Ratio(Game_, Floor),
                    Ratio(Full, Floor));
    }

    const double FrameGame = r.Median("Frame/game");
    const double FrameFloor = r.Median("Frame/floor");
    const double FrameRatio = Ratio(FrameGame, FrameFloor);
    std::printf("whole frame: game %.1f us, floor %.1f us: %.3f x the floor (goal <= 1.10: %s)\n",
                FrameGame * 1e6, FrameFloor * 1e6, FrameRatio,
                Verdict(FrameRatio > 0 && FrameRatio <= 1.10));

    std::printf("%-14s %16s %16s %16s %14s\n", "area size", "draw us/frame", "load ms/area",
                "load us/map", "Mcells/s");
    std::FILE* Plot = plotData.empty() ? nullptr : std::fopen(plotData.c_str(), "w");
    // The tour's views stand on one map each, so their floor is that of a one-map view.
    const double OneMapFloor = r.Median("Draw/floor/maps:1");
    if (Plot != nullptr) std::fprintf(Plot, "# size maps draw_us floor_us fullscreen_us load_ms load_us_per_map\n");
    for (int Size : AreaSizes) {
        const double Draw = r.Median("Draw/size:" + std::to_string(Size));
        const double Load = r.Median("Load/area/size:" + std::to_string(Size));
        const int Maps = Size * Size;
        std::printf("  %-12d %16.1f %16.2f %16.1f %14.2f\n", Size, Draw * 1e6, Load * 1e3,
                    Load * 1e6 / Maps, Ratio(Maps * MapTiles * MapTiles, Load) / 1e6);
        if (Plot != nullptr) {
            std::fprintf(Plot, "%d %d %.3f %.3f %.3f %.4f %.3f\n", Size, Maps, Draw * 1e6, OneMapFloor * 1e6,
                         Full * 1e6, Load * 1e3, Load * 1e6 / Maps);
        }
    }
    if (Plot != nullptr) std::fclose(Plot);
    const double DrawGrowth = Ratio(r.Median("Draw/size:64"), r.Median("Draw/size:1"));
    std::printf("drawing at size 64: %.3f x drawing at size 1 (goal <= 1.10: %s)\n", DrawGrowth,
                Verdict(DrawGrowth > 0 && DrawGrowth <= 1.10));
    // Linear in maps: the cost per map stays the same from 16 to 4096 maps.
    // Loading times on this machine come in two speeds, as other work on the
    // host allows, so this compares the fastest repetition of each size.
    const double PerMap16 = r.Fastest("Load/area/size:4") / 16;
    const double PerMap256 = r.Fastest("Load/area/size:16") / 256;
    const double PerMap4096 = r.Fastest("Load/area/size:64") / 4096;
    const double LoadGrowth = Ratio(PerMap4096, PerMap16);
    std::printf("loading per map, fastest repetitions: %.1f us at 16 maps, %.1f us at 256, %.1f us at 4096\n",
                PerMap16 * 1e6, PerMap256 * 1e6, PerMap4096 * 1e6);
    std::printf("loading per map at size 64: %.3f x per map at size 4 (linear, goal 0.8 to 1.25: %s)\n",
                LoadGrowth, Verdict(LoadGrowth >= 0.8 && LoadGrowth <= 1.25));
    const double OneMap = r.Median("Load/map");
    std::printf("one map file: %.1f us, %.2f Mcells/s\n", OneMap * 1e6,
                Ratio(MapTiles * MapTiles, OneMap) / 1e6);
    const double Plain = r.Fastest("Load/area/size:16");
    const double Observed = r.Fastest("Load/area/observed/size:16");
    std::printf(
        "loading 256 maps watched by an observer that does nothing: %.2f ms against %.2f ms unwatched "
        "(fastest repetitions): %.3f x\n",
        Observed * 1e3, Plain * 1e3, Ratio(Observed, Plain));
    return FrameRatio > 0 && FrameRatio <= 1.10 && DrawGrowth > 0 && DrawGrowth <= 1.10 && LoadGrowth >= 0.8 &&
           LoadGrowth <= 1.25;
}

}  // namespace

int main(int argc, char** argv) {
    // Google Benchmark takes its own flags (--benchmark_*, and --help) out
    // of argv first.
    benchmark::Initialize(&argc, argv);
    std::string PlotData;
    GCommandLine Line("wendrake_bench",
                      "usage: wendrake_bench [--benchmark_...] [--plot-data FILE]\n"
                      "Runs the benchmarks and prints every figure against its goal.\n"
                      "  --plot-data FILE  write the drawing and loading cost per area size for bench/plot.sh\n"
                      "  -h, --help        this text, then Google Benchmark's flags\n");
    Line.Text("plot-data", 0, &PlotData);
    std::vector<std::string> Operands;
    if (!Line.Parse(argc, argv, 0, 0, Operands)) return Line.ExitCode();

    // Headless whatever the caller's environment says.
    GHeadless::UseDummyDrivers();

    const GTempDir Temp("wendrake-bench");
    TempRoot = Temp.Path();
    if (TempRoot.empty()) {
        std::fprintf(stderr, "wendrake_bench: cannot make a temporary folder\n");
        return 1;
    }
    for (int Size : AreaSizes) {
        WorldDirs[Size] = TempRoot + "/size" + std::to_string(Size);
        if (!BenchWorld::Write(WorldDirs[Size], Size)) {
            std::fprintf(stderr, "wendrake_bench: cannot write a world in %s\n", TempRoot.c_str());
            return 1;
        }
    }

    char* Cwd = getcwd(nullptr, 0);
    int Status = 1;
    ViewPos Corner{};
    bool Ready = StartGame(Corner);
    if (!Ready) {
        std::fprintf(stderr, "wendrake_bench: the game did not start, or the player did not come to rest\n");
    }
    Display = SDL_GetVideoSurface();
    for (int Size : AreaSizes) {
        if (!Ready) break;
        ChangeDir(WorldDir(Size));
        Areas[Size] = std::make_unique<GArea>();
        if (!Areas[Size]->Load("./Maps/test.area")) {
            std::fprintf(stderr, "wendrake_bench: the size-%d area did not load\n", Size);
            Ready = false;
        }
    }
    if (Ready) {
        // Back where we were started, so that Google Benchmark's --benchmark_out
        // names a file there; the loading runs enter their world themselves.
        if (Cwd != nullptr) ChangeDir(Cwd);
        RegisterViewBenchmarks();
        RegisterSizeBenchmarks();
        RegisterLoadBenchmarks();
        RegisterFrameBenchmarks(Corner);

        SummaryReporter Reporter(isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_ColorTabular
                                                       : benchmark::ConsoleReporter::OO_Tabular);
        benchmark::RunSpecifiedBenchmarks(&Reporter);
        if (Cwd != nullptr) ChangeDir(Cwd);  // for a relative --plot-data
        // 1: a figure missed its goal. Nothing run (--benchmark_list_tests): no figures, no summary.
        Status = Reporter.RanNothing() || PrintSummary(Reporter, PlotData) ? 0 : 1;
    }
    for (auto& Entry : Areas) Entry.second->Cleanup();
    if (Game != nullptr) {
        Game->Cleanup();  // also when Init failed part-way: SDL is shut down either way
        delete Game;
    }
    benchmark::Shutdown();
    if (Cwd != nullptr) {
        if (chdir(Cwd) != 0) {
            // Nothing more is read relative to it.
        }
        std::free(Cwd);
    }
    return Status;
}
