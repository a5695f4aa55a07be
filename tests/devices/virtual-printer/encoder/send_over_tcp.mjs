// Prints a receipt to a network printer as a point-of-sale program does: the bytes raw
// through a plain TCP socket, then DLE EOT 1, whose one status byte must come back
// before the connection is closed.
// Usage: node send_over_tcp.mjs HOST PORT FILE
import { connect } from 'node:net';
import { readFileSync } from 'node:fs';

const [host, port, file] = process.argv.slice(2);
const fail = (why) => {
    console.error(`send_over_tcp: ${why}`);
    process.exit(1);
};
const socket = connect({ host, port: Number(port) }, () => {
    socket.write(readFileSync(file));
    socket.write(Buffer.from([0x10, 0x04, 0x01]));
});
const timer = setTimeout(() => fail('no status answer within 10 s'), 10000);
socket.once('data', (status) => {
    clearTimeout(timer);
    // An idle printer with paper, cover closed and no error.
    if (status[0] !== 0x12) fail(`status byte ${status[0]}, not 0x12`);
    socket.end();
});
socket.on('error', (error) => fail(error.message));
