// SDL_image.h -- the part of SDL_image 1.2's interface the importer uses, for the browser build, where GWebImage decodes PNG (libpng) and BMP (SDL's own reader).
#ifndef WENDRAKE_WEB_IMAGE_SDL_IMAGE_H
#define WENDRAKE_WEB_IMAGE_SDL_IMAGE_H

#include <SDL.h>

#ifdef __cplusplus
extern "C" {
#endif

// As SDL_image's: the format by the contents; `type` (an extension such as
// "png") is only a hint. Null, with IMG_GetError saying why, when it does not
// decode.
SDL_Surface* IMG_Load(const char* file);
SDL_Surface* IMG_LoadTyped_RW(SDL_RWops* src, int freesrc, char* type);

#define IMG_SetError SDL_SetError
#define IMG_GetError SDL_GetError

#ifdef __cplusplus
}
#endif

#endif
