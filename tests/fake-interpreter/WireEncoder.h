// The fake interpreter's own encoder of the debug protocol, written from
// the protocol's description and sharing nothing with the adapter's
// decoder, so that a misreading of the format shows as a disagreement.
#pragma once

#include <cstdint>
#include <string>

class JsonObject;

namespace fake {

// Little-endian items appended to a byte string.
void PutI32(std::string& out, int32_t v);
void PutI64(std::string& out, int64_t v);
void PutF32(std::string& out, float v);
void PutText(std::string& out, const std::string& text);  // length + 1, bytes, NUL
void PutBlock(std::string& out, const std::string& bytes);

// Appends the bytes written as hex ("01 ff"; blanks between them are
// skipped); false on anything else or an odd digit count.
bool HexBytes(const char* hex, std::string& out);

// One frame: payload length, type, payload.
std::string Frame(int32_t type, const std::string& payload);

// Encodes the value a scenario describes (see README.md) into `out`; false
// with a reason in `error` when the description is not understood.
bool EncodeValue(JsonObject* spec, std::string& out, std::string& error);
// Encodes the linked list that the "linked" value `spec` describes from its
// node `skip` + 1 on: the value of its access path with ".next" `skip`
// times. False with a reason in `error` when there is no such node.
bool EncodeLinked(JsonObject* spec, long long skip, std::string& out, std::string& error);

}  // namespace fake
