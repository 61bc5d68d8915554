#include "api.h"

#include "ascii_text.h"
#include "bits_per_second.h"
#include "engine.h"
#include "handle_registry.h"
#include "inform_text.h"
#include "library_texts.h"
#include "measured_fields.h"
#include "measurement_cache.h"
#include "parameter_names.h"
#include "play_time_script.h"
#include "scan_registry.h"
#include "settings.h"
#include "text_format.h"
#include "utf16.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace medialib::api {

namespace {

// The extension parameter of the general stream that says whether the analysis was cut.
constexpr std::string_view cut_parameter = "Cut";
constexpr std::string_view source_suffix = "_Source";

// The one piece of state the C API needs across calls: its handles, its settings, the running
// play-time scans, what the last whole-file reads measured and the answers of the handle-less
// Option functions.
struct LibraryState {
    HandleRegistry handles;
    ScanRegistry scans;
    MeasurementCache measurements;
    Settings settings;
    std::mutex option_mutex;
    std::u16string wide_option_answer;
};

LibraryState& library_state() {
    static LibraryState state;
    return state;
}

// The whole-file read of `file`, or what an earlier one of the same file measured.
std::optional<MeasuredRates> read_whole(const EngineInterface& analysis, RegularFile file,
                                        const std::string& name, ScanControl& control,
                                        MeasurementCache& measurements) {
    if (control.stop_requested)
        return std::nullopt;
    const std::optional<FileIdentity> identity = file.identity();
    if (identity) {
        if (std::optional<MeasuredRates> known = measurements.find(*identity)) {
            control.progress = ScanControl::finished;
            return known;
        }
    }
    std::optional<MeasuredRates> measured = analysis.measure_rates(std::move(file), name, control);
    if (measured && identity)
        measurements.keep(*identity, *measured);
    return measured;
}

// The report of a script's target, and the target's descriptor for a later Measure.
std::unique_ptr<MediaHandle> describe_script_target(const EngineInterface& analysis,
                                                    const std::string& target,
                                                    LibraryState& state) {
    // Listed from the start, so a stop asked for while the target's headers are read counts.
    ScanRegistry::Scan scan = state.scans.start();
    std::optional<RegularFile> file = RegularFile::open(target);
    std::optional<RegularFile> second = file ? file->duplicate() : std::nullopt;
    std::optional<RegularFile> kept = file ? file->duplicate() : std::nullopt;
    if (!file || !second || !kept) {
        scan.control().progress = ScanControl::finished;
        return std::make_unique<MediaHandle>(MediaReport(), target);
    }
    const std::int64_t size = file->size();
    // The target is analysed directly, never as a script again, so scripts cannot loop.
    MediaReport report = analysis.analyse_file(std::move(*file), target, &scan.control(), {});
    const std::optional<MeasuredRates> measured =
        read_whole(analysis, std::move(*second), target, scan.control(), state.measurements);
    if (!measured || !measured->play_time) {
        report.general().set("PlayTime_String1", "");
        return std::make_unique<MediaHandle>(std::move(report), target, std::move(kept));
    }
    const double seconds = *measured->play_time;
    report.general().set("PlayTime_String1", format_play_time(seconds), ValueSource::Measured);
    // Where the headers gave neither play time nor rates (an MPEG video elementary stream), the
    // file's size over the measured play time is its overall rate.
    if (report.general().get("OveralBitrate_String").empty())
        report.general().set(
            "OveralBitrate_String",
            format_bit_rate(bits_per_second(static_cast<double>(size), seconds, Rounding::Down)),
            ValueSource::Measured);
    return std::make_unique<MediaHandle>(std::move(report), target, std::move(kept));
}

// What Open answers for a path: the file itself, or, for a play-time script, the file it names
// with its play time measured over every packet, a scan that scans lists while it runs.
std::unique_ptr<MediaHandle> describe_path(const std::string& path, LibraryState& state) {
    std::optional<RegularFile> file = RegularFile::open(path);
    if (!file)
        return std::make_unique<MediaHandle>(MediaReport(), path);
    const EngineInterface& analysis = engine();
    if (std::optional<std::string> target = play_time_script_target(*file, path))
        return describe_script_target(analysis, *target, state);
    std::optional<RegularFile> kept = file->duplicate();
    return std::make_unique<MediaHandle>(analysis.analyse_file(std::move(*file), path, nullptr, {}),
                                         path, std::move(kept));
}

HandleRegistry& handles() {
    return library_state().handles;
}
Settings& settings() {
    return library_state().settings;
}

const StreamFields* find_stream(void* handle, int stream_kind, int stream_number) {
    const MediaHandle* media = handles().find(handle);
    std::optional<StreamKind> kind = stream_kind_from_int(stream_kind);
    if (!media || !kind)
        return nullptr;
    return media->report().stream(*kind, stream_number);
}

// "<name>_Source" answers where the value of <name> comes from, beside a value only.
const char* value_or_source(const StreamFields& fields, std::string_view parameter) {
    const std::string& value = fields.get(parameter);
    if (!value.empty() || !parameter.ends_with(source_suffix))
        return value.c_str();
    const std::string_view name = parameter.substr(0, parameter.size() - source_suffix.size());
    // source_name's texts are literals, so zero-terminated.
    return fields.get(name).empty() ? "" : source_name(fields.source(name)).data();
}

} // namespace

void* open(const char* path) {
    if (!path)
        return nullptr;
    return handles().add(describe_path(path, library_state()));
}

void close(void* handle) {
    handles().remove(handle);
}

const char* get(void* handle, int stream_kind, int stream_number, const char* parameter) {
    const StreamFields* fields = find_stream(handle, stream_kind, stream_number);
    if (!fields || !parameter)
        return "";
    if (stream_kind == 0 && std::string_view(parameter) == cut_parameter) {
        const MediaHandle* media = handles().find(handle);
        return media && media->report().cut() ? "1" : "";
    }
    return value_or_source(*fields, parameter);
}

const char* get_by_index(void* handle, int stream_kind, int stream_number, int parameter_index) {
    const StreamFields* fields = find_stream(handle, stream_kind, stream_number);
    return fields ? fields->at(parameter_index).c_str() : "";
}

const char* inform(void* handle) {
    MediaHandle* media = handles().find(handle);
    if (!media)
        return "";
    return media->keep(
        inform_text(media->report(), settings().inform_layout(), settings().complete()));
}

int count(void* handle, int stream_kind) {
    const MediaHandle* media = handles().find(handle);
    std::optional<StreamKind> kind = stream_kind_from_int(stream_kind);
    if (!media || !kind)
        return 0;
    return media->report().count(*kind);
}

int state(void* handle) {
    if (!handle)
        return library_state().scans.latest_progress();
    const MediaHandle* media = handles().find(handle);
    return media && media->report().recognised() ? 10000 : 0;
}

bool complete() {
    return settings().complete();
}

void set_complete(bool complete) {
    settings().set_complete(complete);
}

const char* set_inform_layout(const char* name) {
    if (!name || !settings().set_inform_layout(name))
        return "";
    return inform_layout_name(settings().inform_layout()).data();
}

namespace {

// Whether the file the handle's analysis read is still the one its path names, unchanged: a
// measurement of another file's bytes would not belong to the analysis's headers.
bool unchanged_since_open(const MediaHandle& media) {
    const std::optional<FileIdentity> now = media.file()->identity();
    const std::optional<RegularFile> named = RegularFile::open(media.described_file());
    const std::optional<FileIdentity> at_path = named ? named->identity() : std::nullopt;
    return now && at_path && *now == media.file()->identity_when_taken() && *at_path == *now;
}

// Reads the whole file of the handle, through the descriptor its analysis read, and fills in
// what its headers left empty. Runs on the caller's thread; other threads may stop it or read
// its progress meanwhile.
const char* measure(void* handle) {
    MediaHandle* media = handles().find(handle);
    if (!media || !media->report().recognised())
        return "";
    if (media->measured())
        return "1";
    std::shared_ptr<ScanControl> control = media->measurement();
    if (!media->file()) {
        media->set_measure_failure("Failed");
        return "";
    }
    if (!unchanged_since_open(*media)) {
        media->set_measure_failure("Changed");
        return "";
    }
    std::optional<RegularFile> file = media->file()->duplicate();
    std::optional<MeasuredRates> measured =
        file ? read_whole(engine(), std::move(*file), media->described_file(), *control,
                          library_state().measurements)
             : std::nullopt;
    if (!measured) {
        media->set_measure_failure(control->stop_requested ? "Stopped" : "Failed");
        return "";
    }
    fill_measured_fields(*measured, media->report());
    media->mark_measured();
    media->set_measure_failure("");
    return "1";
}

const char* measure_progress(void* handle) {
    std::shared_ptr<ScanControl> control = handles().measurement(handle);
    if (!control)
        return "";
    // Asked from any thread, so each keeps its own answer.
    thread_local std::string answer;
    answer = std::to_string(control->progress.load());
    // The analyzer takes the thread-local text for a local one that dies here; it lives on.
    return answer.c_str(); // NOLINT(clang-analyzer-cplusplus.InnerPointer)
}

const char* handle_option(void* handle, std::string_view option) {
    if (same_ignoring_case(option, "Measure"))
        return measure(handle);
    if (same_ignoring_case(option, "Measure_Stop")) {
        std::shared_ptr<ScanControl> control = handles().measurement(handle);
        if (!control)
            return "";
        control->stop_requested = true;
        return "1";
    }
    if (same_ignoring_case(option, "Measure_Progress"))
        return measure_progress(handle);
    if (same_ignoring_case(option, "Measure_Failure")) {
        const MediaHandle* media = handles().find(handle);
        return media ? media->measure_failure().c_str() : "";
    }
    return nullptr;
}

} // namespace

const char* option(void* handle, const char* name, const char* value) {
    if (!name)
        return "";
    const std::string_view option = name;
    if (const char* answer = handle_option(handle, option))
        return answer;
    if (same_ignoring_case(option, "Measure_Supported"))
        return "1";
    if (same_ignoring_case(option, "Info_Version"))
        return version_text_0_6().c_str();
    if (same_ignoring_case(option, "Info_Parameters"))
        return parameter_list_text().c_str();
    if (same_ignoring_case(option, "Info_Codecs"))
        return codecs_text().c_str();
    if (same_ignoring_case(option, "Info_Capacities"))
        return capacities_text().c_str();
    if (same_ignoring_case(option, "Complete_Get"))
        return complete() ? "1" : "0";
    if (same_ignoring_case(option, "Complete")) {
        if (value && (std::string_view(value) == "0" || std::string_view(value) == "1"))
            set_complete(std::string_view(value) == "1");
        return "";
    }
    if (same_ignoring_case(option, "Inform"))
        return set_inform_layout(value);
    if (same_ignoring_case(option, "Scan_Stop")) {
        library_state().scans.stop_all();
        return "1";
    }
    if (same_ignoring_case(option, "Worker_Start"))
        return start_engine() ? "1" : "";
    return "";
}

const char16_t* widen_for_handle(void* handle, const char* text) {
    MediaHandle* media = handles().find(handle);
    if (!media)
        return u"";
    return media->keep(utf8_to_utf16(text));
}

const char16_t* widen_option_answer(const char* text) {
    LibraryState& state = library_state();
    std::lock_guard lock(state.option_mutex);
    state.wide_option_answer = utf8_to_utf16(text);
    return state.wide_option_answer.c_str();
}

} // namespace medialib::api
