// Reads tfo-query's JSON Lines with JSON.parse and gives back the bytes of
// each object's text: a code unit from 0xDC80 to 0xDCFF is the byte it
// escapes, everything else is UTF-8. Each must equal the line of EXPECTED,
// the bytes in hex.
//
//   node recover_bytes.mjs OUTPUT.jsonl EXPECTED.txt
import { readFileSync } from 'node:fs';

const [output, expected] = process.argv.slice(2).map((path) => readFileSync(path));
const lines = output.toString('utf8').split('\n').slice(0, -1);
const wanted = expected.toString('ascii').split('\n').slice(0, -1);

function bytesOf(text) {
  const bytes = [];
  let run = '';
  const flush = () => {
    bytes.push(...Buffer.from(run, 'utf8'));
    run = '';
  };
  for (let i = 0; i < text.length; i += 1) {
    const unit = text.charCodeAt(i);
    if (unit >= 0xdc80 && unit <= 0xdcff) {
      flush();
      bytes.push(unit - 0xdc00);
    } else {
      run += text[i];
    }
  }
  flush();
  return Buffer.from(bytes);
}

let failures = 0;
if (lines.length !== wanted.length) {
  console.log(`${lines.length} objects, expected ${wanted.length}`);
  failures += 1;
}
lines.forEach((line, i) => {
  try {
    const text = bytesOf(JSON.parse(line).text).toString('hex');
    if (text !== wanted[i]) {
      failures += 1;
      if (failures < 10) console.log(`object ${i + 1}: text ${text}, expected ${wanted[i]}`);
    }
  } catch (error) {
    failures += 1;
    if (failures < 10) console.log(`object ${i + 1}: ${error.message}`);
  }
});
console.log(`node: ${lines.length - failures} of ${lines.length} objects give back their bytes`);
process.exitCode = failures === 0 ? 0 : 1;
