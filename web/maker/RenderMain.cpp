// RenderMain.cpp -- wendrake-render's own main, compiled into the maker page as the function WendrakeRenderMain: the page's picture of a world is the renderer's.
#define main WendrakeRenderMain
#include "tools/render/main.cpp"
