// world-pack.js -- the packed world's format (world.data before its gzip) and its bounds: the site builder (site.js) writes the pack, the page unpacks it (page/pack.js).

// The pack, little-endian: "WDRKWLD1", a u32 file count, then per file a
// u16 path length, the UTF-8 path, a u32 size and the bytes.
export const Magic = 'WDRKWLD1';
// What a site holds at most: 256 MiB of files, 16 MiB of paths and their
// headers, and folders 32 deep inside Maps/ and Resource/ (the world
// folder's names are owned by world/GWorldLayout.h).
export const MaxWorldBytes = 256 * 1024 * 1024;
export const MaxIndexBytes = 16 * 1024 * 1024;
export const MaxDepth = 32;
export const WorldFolders = ['Maps', 'Resource'];
