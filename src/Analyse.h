#pragma once
// One analysis of one file through the chosen generation of the media library.

#include <cstdint>
#include <string>

// The open, get and close functions of one generation.
struct Generation {
    void* (*Open)(const std::string&);
    std::string (*Get)(void*, int, int, const char*);
    void (*Close)(void*);
};

// 4 gives the 0.4 functions, anything else the 0.5 ones.
Generation GenerationVon(std::uint8_t dllVersion);

// One analysis handle. Close() ends it as the last step of an analysis, where a fault counts;
// on every other way out the destructor closes it and a fault there is of no interest.
class Analyse {
  public:
    Analyse(const Generation& generation, const std::string& datei);
    ~Analyse();
    Analyse(const Analyse&) = delete;
    Analyse& operator=(const Analyse&) = delete;

    // Q(art, nummer, parameter): one get, its result copied (null gives the empty text).
    std::string Q(int art, int nummer, const char* parameter) const;
    void Close();

  private:
    Generation generation_;
    void* handle_;
    bool offen_ = true;
};
