// The directory that the hostile runs of the tools begin in: q.txt, a quote
// file of two quotes, and QUIMBO.TXT, an old collection that no failed run
// may change.
#pragma once

#include <string>

#include "import_expected.h"
#include "run_fixture.h"

inline const std::string OLD_COLLECTION = "*#*\r\nold quote\r\n*#*\r\n\x1A";
inline const std::string MADE = collection_of({{"A"}, {"B"}});

// A directory that holds q.txt (two quotes) and QUIMBO.TXT, an old collection.
class HostileRun : public ProgramRun {
protected:
    void SetUp() override
    {
        ProgramRun::SetUp();
        write_file(path("q.txt"), "A\n%\nB\n");
        collection(OLD_COLLECTION);
    }

    // Runs script, then lists the directory's names, hidden ones too, into listing.
    RunResult run_and_list(const std::string& script) const
    {
        return run("{ " + script + "; }; status=$?; LC_ALL=C ls -A >listing; exit $status");
    }

    std::string listing() const { return read_file(path("listing")); }
};
