#pragma once

class Form;
class TDBM;
struct SharedState;

// The single instance of each window and of the data module, filled in creation order at start-up, and the
// state they share; every window reaches the others through here, as windows, whatever their class.
struct Windows {
    Form* Form10 = nullptr;      // main window
    Form* Form1 = nullptr;       // login window
    Form* xzks = nullptr;        // exam-choice window
    Form* Form7 = nullptr;       // update window
    TDBM* DBM = nullptr;         // data module
    Form* About = nullptr;       // About window
    Form* Tjiameng = nullptr;    // teacher-partner window
    Form* TDailishang = nullptr; // agent window
    Form* sjzt = nullptr;        // practice window
    SharedState* Shared = nullptr;
};
