#pragma once

// Which navigations of a browser view the pane is asked about. The system browser control asks about every
// navigation a page starts; the engine asks in two places, and this decides at each of them:
//  - at the engine's navigation question, where a redirect looks the same whether the server answered a
//    navigation with a 3xx or the page itself moved on (location.replace while loading, a meta refresh);
//  - at the request that carries the navigation, where the two differ: a server redirect keeps the kind of
//    the navigation it answers, a page's own redirect is a redirect from the start.
namespace navigation {

enum class Kind { Typed, Link, Form, BackForward, Reload, Redirect, Other };

enum class Verdict {
    Pass,        // goes ahead without asking
    Ask,         // the pane's BeforeNavigate2 decides
    AskAtRequest // decided at its request (a redirect: the request tells which kind)
};

struct Question {
    Kind kind = Kind::Other;
    bool mainFrame = true;
    // The program itself asked for this address and the pane has already decided on it.
    bool programLoad = false;
    // The failure page's retry link asks for the address that failed, in the same view.
    bool retryOfFailedAddress = false;
    // A navigation the page started that was decided on before it began: its own reload, or one the pane
    // let through when the page announced it.
    bool decidedBeforeStart = false;
};

Verdict AtNavigation(const Question& question);

// At the request of a frame's navigation: `requestKind` as the request reports it.
Verdict AtRequest(bool frameNavigation, Kind requestKind, bool decidedBeforeStart = false);

// What the page announces just before one of its own navigations starts, while its document is still
// there to keep.
enum class Announced { Reload, Replace, Push };

// Whether the pane is asked about an announced navigation. A refresh never is: the system browser control
// raises no before-navigation event for one.
bool AsksPane(Announced kind);

} // namespace navigation
