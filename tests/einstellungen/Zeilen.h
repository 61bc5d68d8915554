#pragma once
// A settings file's text as the tests compare it: line by line, blank lines aside, since how
// many blank lines stand between sections is no property of the file anyone relies on.

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The lines that are not blank, without their line-end characters.
std::vector<std::string> NichtleereZeilen(const std::string& text);

// The same lines with section names and keys in lower case, values as they are: for files
// whose names may come in any case.
std::vector<std::string> NamenKlein(std::vector<std::string> zeilen);

// Succeeds when every line of `erwartet` occurs in `zeilen`, in this order.
testing::AssertionResult EnthaeltDerReiheNach(const std::vector<std::string>& zeilen,
                                              const std::vector<std::string>& erwartet);
