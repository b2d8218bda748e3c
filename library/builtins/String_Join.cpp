/*
 * Joins values into one text, splits a text into an array of pieces, and calls a method for each
 * character of a text. The two array joins share JoinRange, which visits the elements chosen by a
 * WalkRange. Both splits read their options with ReadSplitRules and end in Split, which first
 * records the pieces as pointers into the source and only then fills the result array. The
 * character walk indexes the code points by byte offset first, so that it can start at any of
 * them.
 */
#include "library/builtins/String_Join.h"

#include "base/console/ReportError.h"
#include "base/encoding/Utf8.h"
#include "library/builtins/Array_Build.h"
#include "library/builtins/Array_Callback.h"
#include "library/builtins/String_Result.h"
#include "library/builtins/Walk_Range.h"

#include "runtime/code/ScopedValue.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
// The kind alone is not enough, because callers go on to use pArray without another check.
bool IsArray(const RValue* v) { return RValue_GetKind(v) == VALUE_ARRAY && v->pArray != nullptr; }

// The texts of the elements over the range, with delim between them.
void JoinRange(RValue& result, RefDynamicArrayOfRValue* array, const WalkRange& walk, const char* delim)
{
    const auto delimBytes = static_cast<int32_t>(std::strlen(delim));
    ScopedTextBuilder out;
    for (int32_t k = 0; k < walk.count; ++k)
    {
        // k counts steps of the walk, not array indexes, so the delimiter is left out before the
        // first visited element wherever the range starts.
        if (k > 0)
            TextBuilder_Append(&out.builder, delim, delimBytes);
        TextBuilder_AppendValue(&out.builder, array->ElementAt(walk.At(k)));
    }
    String_SetResultFromBuilder(result, &out.builder);
}

struct SplitRules
{
    // These defaults apply when the caller leaves the options out: empty pieces are kept and the
    // number of cuts is in effect unlimited.
    bool removeEmpty = false;
    int64_t maxSplits = INT32_MAX;
};

SplitRules ReadSplitRules(RValue* args, int argc)
{
    SplitRules rules;
    if (argc > 2)
        rules.removeEmpty = Arg_GetBool(args, 2);
    if (argc > 3)
        rules.maxSplits = Arg_GetInt64(args, 3);
    return rules;
}

// A stretch of the source text from from up to but not including to. It owns nothing, so the
// source must outlive it.
struct Piece
{
    const char* from;
    const char* to;
};

void EmitPiece(std::vector<Piece>& pieces, const char* from, const char* to, bool removeEmpty)
{
    if (from != to || !removeEmpty)
        pieces.push_back({from, to});
}

// Splits at the first delimiter of the list that begins at each code-point
// position; the delimiters are the texts of the list (empty ones never match).
void Split(RefDynamicArrayOfRValue* pieces, const char* text, const std::vector<const char*>& delims,
           const SplitRules& rules)
{
    std::vector<size_t> lengths;
    // SIZE_MAX means that no delimiter has any bytes; the loop below then never runs and the whole
    // text is one piece.
    size_t shortest = SIZE_MAX;
    for (const char* d : delims)
    {
        lengths.push_back(std::strlen(d));
        if (lengths.back() != 0 && lengths.back() < shortest)
            shortest = lengths.back();
    }
    const char* end = text + std::strlen(text);
    const char* cut = text;
    int64_t splits = 0;
    std::vector<Piece> found;
    // The scan stops once fewer bytes remain than the shortest delimiter, as nothing could match
    // there.
    for (const char* at = text; shortest != SIZE_MAX && static_cast<size_t>(end - at) >= shortest;)
    {
        size_t matched = 0;
        // List order decides, not length: with "a" before "ab", "xaby" splits into "x" and "by".
        for (size_t i = 0; i < delims.size() && matched == 0; ++i)
            if (lengths[i] != 0 && static_cast<size_t>(end - at) >= lengths[i] && std::memcmp(at, delims[i], lengths[i]) == 0)
                matched = lengths[i];
        if (matched == 0)
        {
            at = Utf8_Next(at);
            continue;
        }
        EmitPiece(found, cut, at, rules.removeEmpty);
        at += matched;
        cut = at;
        // Each match counts, even when its piece was dropped as empty: ",,a" with removeEmpty and
        // one split gives the single piece ",a".
        if (++splits >= rules.maxSplits)
            break;
    }
    // The rest after the last cut is a piece too, so "a," gives "a" and an empty text unless empty
    // pieces are removed.
    EmitPiece(found, cut, end, rules.removeEmpty);
    // The array grows once.
    if (found.empty())
        return;
    // The argument is the last index needed, not the count; the return above keeps it from being
    // -1.
    pieces->GrowTo(static_cast<int32_t>(found.size()) - 1);
    for (size_t i = 0; i < found.size(); ++i)
    {
        RValue* element = pieces->ElementAt(static_cast<int32_t>(i));
        // Marks the slot as holding nothing before String_SetResult stores a text in it.
        element->kind = VALUE_UNDEFINED;
        String_SetResult(*element, found[i].from, static_cast<int32_t>(found[i].to - found[i].from));
    }
}
} // namespace

LIBRARY_BUILTIN(F_StringConcat)
{
    if (argc < 1)
    {
        ReportError("string_concat :: needs at least 1 argument to operate on");
        return;
    }
    ScopedTextBuilder out;
    for (int i = 0; i < argc; ++i)
        TextBuilder_AppendValue(&out.builder, &args[i]);
    String_SetResultFromBuilder(result, &out.builder);
}

LIBRARY_BUILTIN(F_StringConcatExt)
{
    if (!IsArray(&args[0]))
    {
        ReportError("string_build_ext :: argument 0 is not an array");
        return;
    }
    RefDynamicArrayOfRValue* array = args[0].pArray;
    // The optional range arguments start at index 1 here and at index 2 in F_StringJoinExt, where
    // the delimiter comes first.
    JoinRange(result, array, Walk_FromArgs(array->Length(), args, argc, 1), "");
}

LIBRARY_BUILTIN(F_StringJoin)
{
    const char* delim = argc > 0 ? Arg_GetString(args, 0) : "";
    const auto delimBytes = static_cast<int32_t>(std::strlen(delim));
    ScopedTextBuilder out;
    // Values start at argument 1, so a call with only a delimiter gives the empty text.
    for (int i = 1; i < argc; ++i)
    {
        if (i > 1)
            TextBuilder_Append(&out.builder, delim, delimBytes);
        TextBuilder_AppendValue(&out.builder, &args[i]);
    }
    String_SetResultFromBuilder(result, &out.builder);
}

LIBRARY_BUILTIN(F_StringJoinExt)
{
    if (argc < 2)
    {
        String_SetResult(result, "", 0);
        return;
    }
    if (!IsArray(&args[1]))
    {
        ReportError("string_build_ext :: argument 1 is not an array");
        return;
    }
    const char* delim = Arg_GetString(args, 0);
    RefDynamicArrayOfRValue* array = args[1].pArray;
    JoinRange(result, array, Walk_FromArgs(array->Length(), args, argc, 2), delim);
}

LIBRARY_BUILTIN(F_StringSplit)
{
    // The array is made before any check, so the early returns below leave an array in result.
    RefDynamicArrayOfRValue* pieces = Array_NewResult(result);
    const char* text = Arg_GetString(args, 0);
    const char* delim = Arg_GetString(args, 1);
    const SplitRules rules = ReadSplitRules(args, argc);
    // Split tests the limit only after a cut, so a limit of 0 would still cut once; it is handled
    // here instead. The whole argument becomes the only element, even if it is empty and
    // removeEmpty is set.
    if ((argc > 3 && rules.maxSplits <= 0) || *delim == '\0')
    {
        pieces->Push(&args[0]);
        return;
    }
    Split(pieces, text, {delim}, rules);
}

LIBRARY_BUILTIN(F_StringSplitExt)
{
    RefDynamicArrayOfRValue* pieces = Array_NewResult(result);
    const char* text = Arg_GetString(args, 0);
    if (!IsArray(&args[1]))
    {
        ReportError("string_split_ext :: argument 1 is not an array");
        return;
    }
    const SplitRules rules = ReadSplitRules(args, argc);
    if (argc > 3 && rules.maxSplits <= 0)
    {
        pieces->Push(&args[0]);
        return;
    }
    RefDynamicArrayOfRValue* list = args[1].pArray;
    std::vector<const char*> delims;
    // Each element is passed as if it were a one-entry argument list, hence index 0. The vector
    // keeps only the text pointers.
    for (int32_t i = 0; i < list->Length(); ++i)
        delims.push_back(Arg_GetString(list->ElementAt(i), 0));
    Split(pieces, text, delims, rules);
}

LIBRARY_BUILTIN(F_StringForeach)
{
    const char* text = Arg_GetString(args, 0);
    const RValue* fn = Arg_GetMethod(args, 1, self, other);
    if (fn == nullptr)
        return;
    // Byte offsets of every code point and of the end.
    std::vector<int32_t> starts;
    const char* at = text;
    for (; *at != '\0'; at = Utf8_Next(at))
        starts.push_back(static_cast<int32_t>(at - text));
    const auto count = static_cast<int32_t>(starts.size());
    // The extra entry closes the last character: for a two-byte character followed by "a" the
    // offsets are 0, 2 and 3.
    starts.push_back(static_cast<int32_t>(at - text));

    int32_t start = 0;
    if (argc > 2)
    {
        const int32_t pos = Arg_GetInt32(args, 2);
        // Turns the 1-based position into an index, with negative positions counting from the end:
        // with 5 characters, 2 gives 1, -2 gives 3 and -9 is held at 0.
        start = pos >= 1 ? pos - 1 : pos == 0 ? 0 : std::max(pos + count, 0);
        start = std::min(start, count);
    }
    const WalkRange walk = Walk_FromStart(count, start, argc > 3 ? Arg_GetReal(args, 3) : count);
    // Receives what each callback returns; the value is not used, and result is not set from it.
    ScopedValue out;
    for (int32_t k = 0; k < walk.count; ++k)
    {
        const int32_t index = walk.At(k);
        // The position one past the last code point holds the empty text.
        ScopedValue character;
        // At index == count both offsets are the same entry, which gives length 0 and avoids
        // reading beyond starts.
        String_SetResult(character.value, text + starts[index], starts[index + (index < count ? 1 : 0)] - starts[index]);
        // The callback sees 1-based positions that count code points, not bytes.
        const RValue position = Callback_Number(index + 1);
        CallbackArgs call{&character.value, &position};
        Callback_Call(self, other, fn, &out.value, call);
    }
}
