// The table of runner entry points that native extensions receive through
// their initialisation entry: 99 pointer-sized slots in a fixed order. The
// table is valid only during that call; an extension copies what it keeps.
// Extensions include this header and nothing else of the runner.
#pragma once

#include <cstddef>
#include <cstdint>

// Only declared here, so an extension holds these by pointer and cannot read their fields; RValue
// contents are reached through the accessor slots.
struct RValue;
class ZqObjectBase;
struct HTTP_REQ_CONTEXT;

namespace zq {
using HttpProcess = int32_t (*)(HTTP_REQ_CONTEXT* request, void* userData, int32_t* map);
using HttpCleanup = void (*)(HTTP_REQ_CONTEXT* request, void* userData);
} // namespace zq

// Slot n lies 8n bytes from the start: async_post_map, slot 45, is at byte 360. An extension has
// these offsets and the signatures compiled in, so moving or retyping a slot makes it call the
// wrong function or pass wrong arguments, with no error at load. Keep the number at the end of
// each line in step with the position.
struct ZqRunnerInterface
{
    // A variadic call passes its extra arguments unconverted to any declared type, so they must
    // fit the format; a float arrives as a double.
    void (*print_debug)(const char* format, ...);                                           // 0
    void (*print_output)(const char* format, ...);                                          // 1
    void (*show_message_box)(const char* text);                                             // 2
    void (*raise_error)(const char* format, ...);                                           // 3
    void* (*mem_alloc)(size_t size);                                                        // 4
    void* (*mem_realloc)(void* block, size_t size);                                         // 5
    void (*mem_free)(void* block);                                                          // 6
    char* (*mem_strdup)(const char* text);                                                  // 7
    // The arg_ slots take the argument array and a position but no count, so the extension must
    // compare i with its argc first; the value_to_ slots take one value.
    bool (*arg_bool)(RValue* args, int i);                                                  // 8
    // A float keeps 24 significant bits: 16777217 comes out as 16777216, where a double holds it
    // exactly.
    float (*arg_float)(RValue* args, int i);                                                // 9
    double (*arg_real)(RValue* args, int i);                                                // 10
    // A 32-bit result is too narrow for numbers past 2147483647; arg_int64 has the room.
    int32_t (*arg_int32)(RValue* args, int i);                                              // 11
    uint32_t (*arg_uint32)(RValue* args, int i);                                            // 12
    int64_t (*arg_int64)(RValue* args, int i);                                              // 13
    void* (*arg_pointer)(RValue* args, int i);                                              // 14
    // One 64-bit integer carries either form, so the caller must know which to expect and cast a
    // pointer back itself.
    int64_t (*arg_pointer_or_number)(RValue* args, int i);                                  // 15
    const char* (*arg_string)(RValue* args, int i);                                         // 16
    bool (*value_to_bool)(RValue* value);                                                   // 17
    double (*value_to_real)(RValue* value);                                                 // 18
    intptr_t (*value_to_pointer)(RValue* value);                                            // 19
    int64_t (*value_to_int64)(RValue* value);                                               // 20
    int32_t (*value_to_int32)(RValue* value);                                               // 21
    uint32_t (*value_hash)(RValue* value);                                                  // 22
    void (*array_set)(RValue* array, RValue* value, ZqObjectBase* owner, int index);        // 23
    // The two array slots order their arguments differently: array_set starts with the array,
    // array_get with the output value.
    void (*array_get)(RValue* out, RValue* array, ZqObjectBase* owner, int index, bool forWrite, bool grow); // 24
    void (*value_copy)(RValue* destination, const RValue* source);                         // 25
    int (*value_kind)(const RValue* value);                                                 // 26
    int (*value_free)(RValue* value);                                                       // 27
    void (*value_set_string)(RValue* value, const char* text);                              // 28
    void (*value_make_real_array)(RValue* out, int count, const double* reals);             // 29
    int (*script_find)(const char* name);                                                   // 30
    // Holds its place: without it callable_find would move from byte 256 to 248, and every later
    // slot with it.
    void* reserved;                                                                         // 31
    // The found flag is the return value and the id comes back through the pointer, unlike
    // script_find, which returns a plain int.
    bool (*callable_find)(const char* name, int* id);                                       // 32
    void (*http_get)(const char* url, int unused, zq::HttpProcess, zq::HttpCleanup, void* user); // 33
    void (*http_post_string)(const char* url, const char* body, zq::HttpProcess, zq::HttpCleanup, void* user); // 34
    void (*http_request)(const char* url, const char* method, const char* headers, const char* body,
                         zq::HttpProcess, zq::HttpCleanup, void* user, int bodyLength);      // 35
    // This slot and the next are callbacks to pass on: their types are those the http slots take
    // for processing and cleanup.
    zq::HttpProcess image_request_process;                                                  // 36
    zq::HttpCleanup image_request_cleanup;                                                  // 37
    void* (*image_request_new)(int* sprite, int xorigin, int yorigin, int frames, int flags); // 38
    // Microseconds need 64 bits: a signed 32-bit count would overflow after about 36 minutes.
    int64_t (*time_us)();                                                                   // 39
    void (*sleep_us)(int64_t microseconds);                                                 // 40
    void* (*mutex_new)(const char* name);                                                   // 41
    void (*mutex_delete)(void* lock);                                                       // 42
    bool (*mutex_lock)(void* lock);                                                         // 43
    void (*mutex_unlock)(void* lock);                                                       // 44
    // Slots 45, 47, 48 and 49 are also handed, in that order, to entries whose name contains
    // RegisterCallbacks, so those libraries depend on their signatures too.
    void (*async_post_map)(int map, int subtype);                                           // 45
    void (*async_post_map_buffer)(int map, int buffer, int subtype);                        // 46
    // The callee has only count to tell how many arguments follow; a count larger than the list
    // makes it read arguments that were not passed.
    int (*map_new_with_pairs)(int count, ...);                                              // 47
    void (*map_add_real)(int map, const char* key, double value);                           // 48
    void (*map_add_string)(int map, const char* key, const char* text);                     // 49
    // Takes the integer whole, where the double of map_add_real rounds past 2^53: 9007199254740993
    // would become 9007199254740992.
    bool (*map_add_int64)(int map, const char* key, int64_t value);                         // 50
    bool (*buffer_copy_out)(int buffer, void** data, int* size);                            // 51
    // grow and wrap are neighbouring bools, so swapping them still compiles.
    int (*buffer_copy_in)(int buffer, int offset, const void* data, int size, bool grow, bool wrap); // 52
    int (*buffer_new)(int size, int type, int alignment);                                   // 53
    // This slot and the next point at numbers rather than functions; an extension that keeps the
    // pointer reads the current value, one that keeps the number does not.
    int32_t* spare_word;                                                                    // 54
    int32_t* next_request_id;                                                               // 55
    int (*list_new)();                                                                      // 56
    void (*map_add_list)(int map, const char* key, int list);                               // 57
    void (*list_add_map)(int list, int map);                                                // 58
    void (*map_clear)(int map);                                                             // 59
    void (*list_clear)(int list);                                                           // 60
    // Slots 61 to 64 pair a bundle and a save function of identical type, so the compiler cannot
    // catch a wrong choice of area. The two path slots write into a buffer of the caller, whose
    // size goes with it.
    bool (*bundle_file_exists)(const char* name);                                           // 61
    bool (*bundle_path)(char* out, int size, const char* name);                             // 62
    bool (*save_file_exists)(const char* name);                                             // 63
    bool (*save_path)(char* out, int size, const char* name);                               // 64
    // Base64 turns three bytes into four characters and pads the last group, so 10 bytes need 16
    // characters, plus one if a closing zero is written.
    bool (*base64_encode_into)(const void* data, size_t length, char* out, size_t outSize); // 65
    void (*list_add_int64)(int list, int64_t value);                                        // 66
    bool (*bundle_allow_directory)(const char* path);                                       // 67
    bool (*bundle_allow_file)(const char* path);                                            // 68
    bool (*save_allow_directory)(const char* path);                                         // 69
    bool (*save_allow_file)(const char* path);                                              // 70
    const char* (*value_kind_name)(const RValue* value);                                    // 71
    void (*map_add_bool)(int map, const char* key, bool value);                             // 72
    void (*map_add_value)(int map, const char* key, const RValue* value);                   // 73
    void (*map_delete)(int map);                                                            // 74
    void (*struct_new)(RValue* out);                                                        // 75
    void (*struct_set_bool)(RValue* target, const char* name, bool value);                  // 76
    void (*struct_set_real)(RValue* target, const char* name, double value);                // 77
    void (*struct_set_int)(RValue* target, const char* name, int32_t value);                // 78
    void (*struct_set_value)(RValue* target, const char* name, const RValue* value);        // 79
    void (*struct_set_string)(RValue* target, const char* name, const char* text);          // 80
    bool (*bundle_directory_covered)(const char* path);                                     // 81
    bool (*save_path_allowed)(const char* path);                                            // 82
    void (*bundle_allow)(const char* path, bool isDirectory);                               // 83
    bool (*directory_exists)(const char* path);                                             // 84
    void* (*buffer_object)(int buffer);                                                     // 85
    // This slot and the next take the object pointer from buffer_object, not the int that names a
    // buffer.
    int32_t (*buffer_object_position)(void* buffer);                                        // 86
    void* (*buffer_object_data)(void* buffer);                                              // 87
    const char* (*save_area_path)();                                                        // 88
    // Same signature as struct_set_int but a slot of its own; dropping it would shift the nine
    // slots after it.
    void (*struct_set_int_2)(RValue* target, const char* name, int32_t value);              // 89
    void (*struct_set_int64)(RValue* target, const char* name, int64_t value);              // 90
    RValue* (*struct_get)(RValue* target, const char* name);                                // 91
    int (*struct_member_names)(RValue* target, const char** names, int* count);             // 92
    RValue* (*arg_struct)(RValue* args, int i);                                             // 93
    // Gives the option as a script value written to out; the next two slots return it directly, as
    // text or as a double.
    void (*extension_option_value)(RValue* out, const char* extension, const char* option); // 94
    const char* (*extension_option_text)(const char* extension, const char* option);        // 95
    double (*extension_option_real)(const char* extension, const char* option);             // 96
    bool (*header_flag_10000)();                                                            // 97
    int (*value_array_length)(const RValue* value);                                         // 98
};
// 99 times 8 is 792, so a build with 4-byte pointers stops here, at 396. Only the size is checked:
// two swapped slots or a changed signature still pass, so their order has to be kept by hand.
static_assert(sizeof(ZqRunnerInterface) == 792, "the table has 99 pointer-sized slots");

// Fills every slot (implemented by the runner).
void ZqRunnerInterface_Fill(ZqRunnerInterface& table);
