// Writes receipts made by an ESC/POS encoder the project did not write, each as
// NAME.bin (the bytes), NAME.lines (the text lines a printer must show, in order, the
// text under each barcode included), NAME.codes (the barcode and QR contents, as
// zbarimg names them) and NAME.commands (log entries the printer must show for them).
// Usage: node make_receipts.mjs OUTDIR COLUMNS
import { writeFileSync } from 'node:fs';
import ReceiptPrinterEncoder from '@point-of-sale/receipt-printer-encoder';

const [outDir, columnsText] = process.argv.slice(2);
const columns = Number(columnsText);

function encoder() {
    // Five lines before each cut take the last line past a cutter 15 mm above the head.
    return new ReceiptPrinterEncoder({
        language: 'esc-pos', columns, codepageMapping: 'epson', feedBeforeCut: 5 });
}

function save(name, bytes, lines, codes, commands) {
    writeFileSync(`${outDir}/${name}.bin`, Buffer.from(bytes));
    writeFileSync(`${outDir}/${name}.commands`, commands.map((c) => c + '\n').join(''));
    writeFileSync(`${outDir}/${name}.lines`, lines.map((l) => l + '\n').join(''));
    writeFileSync(`${outDir}/${name}.codes`, codes.map((c) => c + '\n').join(''));
}

// A checkerboard of 8-dot squares, as the encoder's ImageData-like input.
function checkerboard(width, height) {
    const data = new Uint8ClampedArray(width * height * 4);
    for (let y = 0; y < height; y++)
        for (let x = 0; x < width; x++) {
            const i = (y * width + x) * 4;
            const v = ((x >> 3) + (y >> 3)) % 2 ? 0 : 255;
            data[i] = data[i + 1] = data[i + 2] = v;
            data[i + 3] = 255;
        }
    return { width, height, data };
}

save('styles',
    encoder().initialize()
        .codepage('cp437').line('Plain text')
        .bold(true).line('Bold text').bold(false)
        .underline(true).line('Underlined').underline(false)
        .invert(true).line('White on black').invert(false)
        .align('center').line('Centred').align('right').line('Right').align('left')
        .size(2, 2).line('Large').size(1, 1)
        .width(3).line('Wide').width(1)
        .font('B').line('Small font B').font('A')
        .line('Caf\u00e9 \u00bd \u00fc\u00df \u2591\u2592\u2593')
        .codepage('cp858').line('Price 5 \u20ac')
        .newline().cut().encode(),
    ['Plain text', 'Bold text', 'Underlined', 'White on black', 'Centred', 'Right', 'Large',
     'Wide', 'Small font B', 'Caf\u00e9 \u00bd \u00fc\u00df \u2591\u2592\u2593', 'Price 5 \u20ac'],
    [],
    ['ESC E 1  emphasized on', 'ESC - 1  underline 1 dots', 'GS B 1  white on black on',
     'GS ! 17  character size 2 x 2', 'GS ! 32  character size 3 x 1',
     'ESC M 1  font B', 'ESC t 0  code page 0 (PC437)', 'ESC t 19  code page 19 (PC858)']);

const barcodes = [
    // value, symbology, printed text, what zbarimg reads
    ['4006381333931', 'ean13', '4006381333931', 'EAN-13:4006381333931'],
    ['03600029145', 'upca', '036000291452', 'UPC-A:036000291452'],
    ['96385074', 'ean8', '96385074', 'EAN-8:96385074'],
    ['01234565', 'upce', '01234565', 'UPC-E:01234565'],
    ['CODE 39', 'code39', '*CODE 39*', 'CODE-39:CODE 39'],
    ['1234567890', 'itf', '1234567890', 'I2/5:1234567890'],
    ['A40156B', 'codabar', 'A40156B', 'Codabar:A40156B'],
    ['CODE93', 'code93', 'CODE93', 'CODE-93:CODE93'],
    ['{BVirtual-128', 'code128', 'Virtual-128', 'CODE-128:Virtual-128'],
    ['{C123456{BAb', 'code128', '123456Ab', 'CODE-128:123456Ab'],
];
{
    let e = encoder().initialize().align('center');
    for (const [value, symbology] of barcodes)
        e = e.barcode(value, symbology, { height: 60, text: true }).newline();
    save('barcodes', e.newline().cut().encode(), barcodes.map((b) => b[2]),
        barcodes.map((b) => b[3]), ['GS H 2  barcode digits: below']);
}

save('qr_and_image',
    encoder().initialize().align('center')
        .line('Scan me')
        .qrcode('https://posbench.example/ticket?id=42&v=1', { model: 2, size: 6, errorlevel: 'm' })
        .newline()
        .image(checkerboard(64, 48), 64, 48, 'threshold')
        .newline()
        .image(checkerboard(32, 16), { width: 32, height: 16, algorithm: 'threshold', mode: 'raster' })
        .newline()
        .line('After the image')
        .newline().cut().encode(),
    ['Scan me', 'After the image'],
    ['QR-Code:https://posbench.example/ticket?id=42&v=1'],
    ['QR code: print the stored symbol', 'ESC * 33  bit image 64 columns of 24 dots',
     'GS v 0 0  raster image 32 x 16 dots']);
