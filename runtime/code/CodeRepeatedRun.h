// One code run on many selves in turn, each run as CodeExecute runs it. The
// walks that raise one object's event on each of its instances run the
// event's code through it: a bytecode run's frame (its stack block and the
// checks before the first run) is set up once for the walk, and each run
// renews only what belongs to it (self, other, the program counter, the
// locals, the arguments' area).
#pragma once

#include "runtime/code/VM_Frame.h"

class CCode;
class ZqObjectBase;

class CodeRepeatedRun
{
public:
    explicit CodeRepeatedRun(CCode* code);
    ~CodeRepeatedRun();
    CodeRepeatedRun(const CodeRepeatedRun&) = delete;
    CodeRepeatedRun& operator=(const CodeRepeatedRun&) = delete;

    // What CodeExecute(self, other, code, result, nullptr) does.
    bool Execute(ZqObjectBase* self, ZqObjectBase* other, RValue* result);

private:
    // Whether this run goes on the kept frame: bytecode, run from outside
    // every script (inside one, a run sees the caller's arguments, and the
    // frame would sit below another).
    bool OnKeptFrame() const;

    CCode* m_code;
    // Whether CodeExecute would run the code's bytecode, and its profiler key.
    bool m_bytecode;
    uint32_t m_profilerId;
    // Open from the first run on the kept frame to the end of the walk.
    VMFrame m_frame;
    bool m_open = false;
};
