#pragma once

#include "parameter_names.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace medialib {

// Where a value comes from; MediaInfo.h names the rules and what each answers as "_Source".
enum class ValueSource : char {
    Header = 'H',   // the file states it (its headers, the file system's size)
    Derived = 'D',  // computed from other values by a rule MediaInfo.h names
    Measured = 'M', // read from every packet of the file
};

// "Header", "Derived", "Measured".
std::string_view source_name(ValueSource source);
std::optional<ValueSource> source_from_byte(char byte);

// The answers for one stream, one slot per name of its kind in parameter_names().
class StreamFields {
  public:
    explicit StreamFields(StreamKind kind);

    // name must be one of the kind's parameter names.
    void set(std::string_view name, std::string value, ValueSource source = ValueSource::Header);
    const std::string& get(std::string_view name) const;
    // Header for a name not in the kind's list; a value's source matters only beside a value.
    ValueSource source(std::string_view name) const;
    ValueSource source_at(int index) const;

    // Empty text for an index out of range.
    const std::string& at(int index) const;
    int size() const { return static_cast<int>(values_.size()); }

  private:
    StreamKind kind_;
    std::vector<std::string> values_;
    std::vector<ValueSource> sources_;
};

// Everything learnt about one file. The general stream always exists so that the file size can
// be answered even for files that are not media.
class MediaReport {
  public:
    MediaReport();

    StreamFields& general() { return streams_of(StreamKind::General).front(); }
    const StreamFields& general() const { return streams_of(StreamKind::General).front(); }
    StreamFields& add_stream(StreamKind kind);

    // Null when the stream does not exist.
    const StreamFields* stream(StreamKind kind, int number) const;
    StreamFields* stream(StreamKind kind, int number);
    int count(StreamKind kind) const;

    bool recognised() const { return recognised_; }
    void mark_recognised() { recognised_ = true; }

    // True when the analysis ended before it had read what it meant to (its work bound, a
    // limit, its process killed or dead, a stop); MediaInfo.h says what a cut report holds.
    bool cut() const { return cut_; }
    // Marks the report cut, and drops its overall rate: the file's size over a play time the
    // cut read could not check mixes bytes never read with a span that need not cover them.
    void mark_cut();

  private:
    std::vector<StreamFields>& streams_of(StreamKind kind);
    const std::vector<StreamFields>& streams_of(StreamKind kind) const;

    std::vector<StreamFields> general_;
    std::vector<StreamFields> video_;
    std::vector<StreamFields> audio_;
    bool recognised_ = false;
    bool cut_ = false;
};

// The answer of an analysis cut after its headers were read whose play time came from the
// packets it read: what probing found (stream values), but the play time and the rates as the
// headers gave them, since the part read is no measure of the whole.
MediaReport cut_report(const MediaReport& headers, MediaReport probed);

} // namespace medialib
