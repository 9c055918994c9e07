#pragma once

// The libraries the program loads on first use (built from src/media, src/speech and src/web),
// named to the platform layer, which looks them up but does not know them. Every program that
// plays media, scores speech or shows a web page calls this once at start.
class ZVModules {
public:
    static void install();
};
