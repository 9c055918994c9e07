#pragma once

// The libraries the program loads on first use (built from src/media, src/speech and src/web),
// and the office converter it starts (src/office), named to the platform layer, which looks them
// up but does not know them. Every program that plays media, scores speech, shows a web page or
// a document calls this once at start.
class ZVModules {
public:
    static void install();
};
