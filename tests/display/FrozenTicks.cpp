// Preloaded by the display tests: SDL's clock stands still, so every frame shows the same scene
// and two screenshots differ only when a key changed what is drawn.
extern "C" unsigned int SDL_GetTicks(void)
{
    return 0;
}
