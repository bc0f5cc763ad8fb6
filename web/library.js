// JavaScript the game's module links in (web/Page.cmake).
mergeInto(LibraryManager.library, {
  // SDL draws the canvas at this ratio. Above 2 a phone's screen shows no more detail at the
  // game's sizes, while ratio 3 costs 2.25 times the pixels: the ratio stops at 2, unless the
  // window sets glimmerMaxRatio before the game starts (the browser check compares both).
  emscripten_get_device_pixel_ratio: function () {
    var ratio = (typeof devicePixelRatio == 'number' && devicePixelRatio) || 1.0;
    return Math.min(ratio, (typeof glimmerMaxRatio == 'number' && glimmerMaxRatio) || 2);
  },
});
