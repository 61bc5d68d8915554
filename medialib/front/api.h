#pragma once

// What the exported functions of both text generations do, in UTF-8. The exported functions
// are thin wrappers that only convert texts; MediaInfo.h documents the behaviour.
namespace medialib::api {

void* open(const char* path);
void close(void* handle);
const char* get(void* handle, int stream_kind, int stream_number, const char* parameter);
const char* get_by_index(void* handle, int stream_kind, int stream_number, int parameter_index);
const char* inform(void* handle);
int count(void* handle, int stream_kind);
int state(void* handle);

bool complete();
void set_complete(bool complete);
const char* set_inform_layout(const char* name);
const char* option(void* handle, const char* name, const char* value);

// The UTF-16 functions keep their converted answers in the handle, like the UTF-8 ones.
const char16_t* widen_for_handle(void* handle, const char* text);
const char16_t* widen_option_answer(const char* text);

} // namespace medialib::api
