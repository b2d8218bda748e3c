// Script calls inside the interpreter loop: a call record on the operand
// stack instead of a nested run.
#pragma once

#include "runtime/code/VM_Frame.h"

class CScriptRef;

// Calls code with the n argument cells at sp (argument 0 on top), padding
// to the code's declared count (or to minimum when larger), with self as its
// self (null: the caller's); gives the callee's stack pointer and its first
// record (null when the loop must look at the frame), or a null stack
// pointer after "stack overflow in <script>" (the arguments and locals
// released) when the call would pass the call depth limit or the largest
// stack.
VMStep VM_CallScriptInline(CCode* code, int32_t n, uint8_t* sp, VMFrame* frame, ZqObjectBase* locals,
                           int32_t minimum = 0, ZqObjectBase* self = nullptr);
// Pops the current call record; gives the address just above the callee's
// argument area, where its result goes, and the caller's record to run next
// (null when the loop must look at the frame).
VMStep VM_ReturnFromCall(uint8_t* sp, VMFrame* frame);
// Returns from the current call with a value of the kind (undefined, or the
// real number) as its result; returns the stack pointer.
uint8_t* VM_ReturnWith(uint8_t* sp, VMFrame* frame, uint32_t kind, double number);
// Calls a method value with its self value and the n argument cells at args
// (the function and self values already off the stack): bytecode runs
// inline, a native function at once. Gives the stack pointer to go on with
// (the callee's, or where the result was placed) and the record to run next
// (null when the loop must look at the frame). The frame's position is the
// call's, or call is the fast loop's call instruction, whose position the
// frame takes unless the call needs none.
VMStep VM_CallMethod(CScriptRef* method, const RValue& selfValue, int32_t n, uint8_t* args, VMFrame* frame,
                     const VMDecoded* call = nullptr);
// The fast loop's operation for "call.i" of a bytecode script.
VMStep VM_CallScriptOperation(const VMDecoded* op, uint8_t* sp, VMFrame* frame);
// push.l a; push.l b; then the "call.i" of a script that follows them.
VMStep VM_CallAfterLocalPair(const VMDecoded* op, uint8_t* sp, VMFrame* frame);
