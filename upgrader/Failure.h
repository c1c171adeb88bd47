#pragma once

#include <QString>

namespace upgrader {

// What went wrong, as far as it changes what the user can do about it.
enum class Kind {
    NoPackageManager, // no PackageKit on the system (or no system bus)
    Unreachable,      // the maker's repository cannot be reached
    Signature,        // its signature is wrong or its key is missing
    NotAuthorized,    // the administrator's authorisation was refused or cancelled
    Locked,           // another package manager held the lock past the bound
    DiskFull,
    NoNewer, // the repository holds no newer package
    Other,
};

struct Failure {
    Kind kind = Kind::Other;
    QString details; // the package manager's own words, for the log and for an unforeseen failure
};

// Codes the upgrader reports itself where the package manager's own do not reach (PackageKit's error
// codes are below these).
inline constexpr unsigned kNoPackageManagerCode = 100000;
inline constexpr unsigned kCallFailedCode = 100001;
// PackageKit's own code for an action the system's policy did not allow.
inline constexpr unsigned kNotAuthorizedCode = 48;

// The kind's name in the log.
const char* KindName(Kind kind);

// The kind of a PackageKit error code and its details.
Kind Classify(unsigned code, const QString& details);

// Whether a failure's details name another repository than `repositoryUri` (a refresh that failed for the
// system's other sources does not stop the maker's update).
bool ConcernsOtherRepository(const QString& details, const QString& repositoryUri);

// What the user reads: what happened and what to do, with the maker's web site when there is one.
QString Message(const Failure& failure, const QString& site);

} // namespace upgrader
