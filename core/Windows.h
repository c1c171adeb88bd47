#pragma once

class Form;
class TDBM;
class TForm10;

// The single instance of each window and of the data module, filled in creation order at start-up; every
// window reaches the others through here.
struct Windows {
    TForm10* Form10 = nullptr;   // main window
    Form* Form1 = nullptr;       // login window
    Form* xzks = nullptr;        // exam-assembly window
    Form* Form7 = nullptr;       // update window
    TDBM* DBM = nullptr;         // data module
    Form* About = nullptr;       // About window
    Form* Tjiameng = nullptr;    // teacher-partner window
    Form* TDailishang = nullptr; // agent window
    Form* sjzt = nullptr;        // practice window
};
