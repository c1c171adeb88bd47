#pragma once

class QWebEngineProfile;

// Keeps each site's cookies in the profile within what servers accept (see CookieBudget): the cookies kept
// from earlier runs are counted at start, and every cookie set from then on; the oldest are deleted.
void KeepCookiesWithinBudget(QWebEngineProfile& profile);
