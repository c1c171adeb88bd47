#pragma once

class QWidget;

// What screen readers are told about the windows beyond what Qt tells them by itself. Two marks, set as
// dynamic properties in a window's definition or by its constructor, before the window is first shown (see
// Refresh):
//  - "covered": the widget lies beneath another one and shows nothing; it is reported as not showing, under
//    its name (the accessible name, else its text), and keeps whatever the keyboard does with it;
//  - "link": a label that opens something; it is reported as a link named by its text, takes the keyboard
//    focus and answers a screen reader's press as the window answers Space on it.
namespace accessibility {

// Makes the marks count: once, before any window is shown (the form base does it).
void Install();

// With assistive technology active from the start, Qt describes a widget as soon as its text is set, before a
// mark could be; the form base calls this at a window's first showing, so that the marks count from there.
void Refresh(QWidget& window);

void MarkCovered(QWidget& widget);
// A browser pane draws its page in a window of its own that is never shown; Qt titles it "Offscreen", which a
// screen reader would read out among the program's windows. This names every such window by what it is; the
// pane calls it once the engine has made its drawing widget.
void NameDrawingWindows();
void MarkLink(QWidget& label);

} // namespace accessibility
