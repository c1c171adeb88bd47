#pragma once

// A box the program opens from within one of the engine's own calls (a page's alert, a sign-in, the
// question about another program, a save dialog) holds up the engine's work for every page while it is
// open: no page can answer anything until it closes. One of these lives for as long as such a box.
class EngineHold {
public:
    EngineHold();
    ~EngineHold();
    EngineHold(const EngineHold&) = delete;
    EngineHold& operator=(const EngineHold&) = delete;

    // Whether such a box is open now.
    static bool Held();
};
