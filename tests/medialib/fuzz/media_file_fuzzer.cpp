// libFuzzer target: arbitrary bytes as a media file, opened directly and through a play-time
// script, with every query the program makes, before and after a rate measurement. Built and
// run by scripts/fuzz.sh.
#include "MediaInfo.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// The extension steers libavformat's probing, so each input is tried under one of them.
constexpr std::array<const char*, 9> extensions = {".avi", ".mpg", ".m1v", ".mkv", ".mp4",
                                                   ".wav", ".mp3", ".ts",  ".bin"};

// A folder of its own for the files each input becomes, removed when the fuzzer exits.
class ScratchFolder {
  public:
    ScratchFolder() {
        char name[] = "/tmp/media_fuzz_XXXXXX";
        if (!mkdtemp(name))
            std::abort();
        path_ = name;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

const std::string& scratch_folder() {
    static const ScratchFolder folder;
    return folder.path();
}

void write_file(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void query_everything(void* handle) {
    static const char* const general[] = {
        "Format",           "Format_String", "FileSize_String4", "OveralBitrate_String",
        "PlayTime_String1", "VideoCount",    "AudioCount"};
    static const char* const video[] = {"Codec",        "Codec_String",  "Width",
                                        "Height",       "Bitrate",       "BitRate_String",
                                        "BitRate_Mode", "AspectRatio",   "AspectRatio_String",
                                        "FrameRate",    "FrameRate_Mode"};
    static const char* const audio[] = {"Codec",          "Codec_String",        "Bitrate",
                                        "BitRate_String", "SamplingRate_String", "Channels",
                                        "ChannelMode",    "BitRate_Mode"};
    for (const char* name : general)
        MediaInfoA_Get(handle, 0, 0, name, 1, 0);
    for (int n = 0; n < MediaInfoA_Count_Get(handle, 1, -1); ++n) {
        for (const char* name : video)
            MediaInfoA_Get(handle, 1, n, name, 1, 0);
    }
    for (int n = 0; n < MediaInfoA_Count_Get(handle, 2, -1); ++n) {
        for (const char* name : audio)
            MediaInfoA_Get(handle, 2, n, name, 1, 0);
    }
    MediaInfoA_GetI(handle, 1, 0, 3, 1);
    MediaInfoA_State_Get(handle);
    MediaInfoA_Inform(handle);
}

void open_query_close(const std::string& path) {
    void* handle = MediaInfoA_Open(path.c_str());
    query_everything(handle);
    // The rate measurement reads every packet, and fills in fields afterwards.
    MediaInfoA_Option(handle, "Measure", "");
    query_everything(handle);
    MediaInfoA_Close(handle);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string media =
        scratch_folder() + "/input" + extensions[size == 0 ? 0 : data[0] % extensions.size()];
    write_file(media, data, size);
    open_query_close(media);

    const std::string script = scratch_folder() + "/script.avs";
    const std::string line = "DirectShowSource(\"" + media + "\")\n";
    write_file(script, reinterpret_cast<const std::uint8_t*>(line.data()), line.size());
    open_query_close(script);
    return 0;
}
