// A reader of the tests' own in place of the V5 reader: a ".CATPart" opens
// as a part, a ".CATProduct" as a product holding two instances A.1 and A.2
// of one part placed 100 apart along x. Every part reads as a group node
// "PartBody set" with a visible body node "Body" (a 10 x 10 square face)
// and a blanked body node "Hidden". A path containing "broken" cannot be
// opened; in one containing "kernel", the body "Body" does not read: the
// kernel bridge refuses its curve; in one containing "twice", a second
// visible node "Same body" names the body of "Body"; in a document whose path
// contains "undecided", "Body" is neither shown nor hidden (blanked status
// 2, as the feature tree leaves a feature it did not decide on). The log
// outlives the reader (the session deletes its readers).
#pragma once

#include <memory>
#include <string>
#include <vector>

struct FakeReaderLog {
    std::vector<std::string> calls;
};

// Registers a fresh reader for both V5 extensions; called before each start
// of the kit's API (the session deletes its readers when it ends).
void RegisterFakeV5Reader(std::shared_ptr<FakeReaderLog> log);
// Installs RegisterFakeV5Reader as the import's reader factory with a log
// of its own, returned.
std::shared_ptr<FakeReaderLog> InstallFakeV5Reader();
void RemoveFakeV5Reader();
