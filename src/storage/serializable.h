// The two-operation streaming interface of the objects kept in the program's own
// files: the stickers of a page and the options record.
#pragma once

class CBinaryOutStream;
class CBinaryInStream;

class CSerializable {
public:
    // Both raise the streams' CMessageException on failure.
    virtual void Serialize(CBinaryOutStream &out) = 0;
    virtual void DeSerialize(CBinaryInStream &in) = 0;
    virtual ~CSerializable() = default;
};
